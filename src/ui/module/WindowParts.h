#pragma once

#include <QKeySequence>

#include <initializer_list>
#include <string>

class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QObject;
class QToolBar;
class QWidget;

namespace zrn::ui {

class CurveLayoutGrid;
class ImageList;
class TDBEdit;
class TDBLookupComboBox;
class TDBMemo;
class TTaalAction;

//! The property of an action that names its image in the shared image list; SetImages of
//! the module windows reads it.
inline constexpr const char* kImageIndex = "imageIndex";

//! A language action of a module window: caption from its key (designed caption until the
//! language file answers), hint, optional image and a shortcut that works while the window
//! has the focus.
TTaalAction* NewAction(const char* name, const std::string& key, const char* caption,
                       QObject* parent, int image = -1,
                       const QKeySequence& shortcut = QKeySequence());

//! The form of a module window: the panel "pnl_client" of window, laid out in columns (the
//! panel is the layout's parent widget).
QHBoxLayout* NewFormColumns(QWidget* window);

//! A group box with a bold heading.
QGroupBox* NewGroup(const char* name, QWidget* parent);

//! The body of a group in the regular font (the heading alone is bold), filling the group.
QWidget* NewGroupBody(QGroupBox* group);

//! The form grid of a group's body (the body's font is the regular one, the heading alone is
//! bold); the column stretchColumn takes the spare width.
QGridLayout* NewFormGrid(QGroupBox* group, int stretchColumn);
//! A number edit of a fixed width: wide enough for the values of its form, not wider.
TDBEdit* NewEdit(const char* name, QWidget* parent, int width);
//! A lookup box as wide as the longest entry of its list, in whatever language the list is.
TDBLookupComboBox* NewCombo(const char* name, QWidget* parent);
//! The grid of the values of a results window on body (captions, values, units).
QGridLayout* NewValueGrid(QWidget* body);
//! A read-only memo at least `lines` lines high.
TDBMemo* NewReadOnlyMemo(const char* name, QWidget* parent, int lines);

//! The layout grid of straights and curves filling the body of group, its rows as high as
//! its editors need.
CurveLayoutGrid* NewCurveLayoutGrid(QGroupBox* group);
//! Tab moves through the controls in the order given.
void SetTabChain(std::initializer_list<QWidget*> order);

//! Gives the window's own actions (those naming an image, kImageIndex) their glyphs, and
//! sizes the toolbar for them.
void ApplyImages(QWidget& window, QToolBar& toolbar, const ImageList& images);

} // namespace zrn::ui
