#pragma once

class QMdiArea;
class QMenuBar;
class QMdiSubWindow;
class QWidget;

namespace zrn::ui {

//! The multiple-document frame a window lives in, or null when it is a window of its own.
QMdiSubWindow* SubWindowOf(const QWidget* window);

//! The multiple-document area of the frame a window lives in, or null.
QMdiArea* MdiAreaOf(const QWidget* window);

//! The window's own menu bar (a main window's, or a menu bar child), or null. A child of
//! the multiple-document area never shows it: its menus go to the main window's menu bar.
QMenuBar* OwnMenuBar(QWidget* window);

//! Shows window as a child of area, brought to the front and active. On first use (or when
//! it lives elsewhere) the window gets a frame there with the window's icon; the frame goes
//! when the window is destroyed, and the window's own menu bar stays hidden: its menus show
//! in the main window's menu bar. Returns the window's frame.
QMdiSubWindow* ShowInArea(QWidget* window, QMdiArea* area);

//! Shows window as a child of the same multiple-document area as sibling (ShowInArea).
//! Without an area (a sibling that is a window of its own) the window is shown as a window
//! of its own. Returns the window's frame, or null for a window of its own.
QMdiSubWindow* ShowBeside(QWidget* window, QWidget* sibling);

//! The widget that is moved and sized for the window: its frame, or the window itself.
QWidget* FrameOf(QWidget* window);

//! Lets the window's frame grow (never shrink) to the size its content asks for now, after
//! the events already queued (texts that just changed have laid out by then). A maximised
//! or minimised window keeps its state.
void GrowToContentLater(QWidget* window);

} // namespace zrn::ui
