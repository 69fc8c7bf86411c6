#pragma once

#include <QObject>

#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace zrn::ds {
class Field;
}

namespace zrn::module {
class CalcModule;
}

namespace zrn::ui {

class FieldWatcher;
class TDBEdit;

//! The typed friction coefficients of materials the reference tables do not know (friction
//! code "W_ANDERS"): beside each material list an edit for its coefficient, shown only while
//! such an "other" material is chosen, and one caption over them all, shown while any of
//! them is.
//!
//! Choosing an other material proposes 1.0 (when nothing was typed yet), shows the edit and
//! puts the focus into it; choosing a listed material again hides the edit and empties the
//! coefficient, so the reference coefficient applies.
class FrictionOverrides : public QObject {
    Q_OBJECT
public:
    //! Overrides on the input record of module; caption is shown while any edit is.
    FrictionOverrides(module::CalcModule& module, QWidget* caption, QObject* parent = nullptr);
    ~FrictionOverrides() override;

    //! Adds a material: its lookup field, the field of its typed coefficient and the edit.
    void Add(const std::string& materialField, const std::string& overrideField, TDBEdit* edit);
    //! Adds the guide materials of the curves, the upper run and the return run and the product
    //! material ("c_mat_code", "g_mat_code_upper", "g_mat_code_return", "p_mat_code", each
    //! with its "frc_mat_code_*" coefficient), with their edits.
    void AddGuideMaterials(TDBEdit* curve, TDBEdit* upper, TDBEdit* returnRun, TDBEdit* product);
    //! Starts following the record (after the last Add).
    void Watch();

    //! Shows exactly the edits of the other materials chosen, and the caption with them
    //! (after a reset or a load).
    void UpdateFrictionEdits();
    //! True when the material chosen in a lookup field is an other material.
    bool IsOtherMaterial(const std::string& materialField) const;

private:
    struct Material {
        std::string materialField;
        std::string overrideField;
        TDBEdit* edit;
    };
    void MaterialChanged(const Material& material);
    void UpdateCaption();

    module::CalcModule& module_;
    QWidget* caption_;
    std::vector<Material> materials_;
    std::unique_ptr<FieldWatcher> watcher_;
};

} // namespace zrn::ui
