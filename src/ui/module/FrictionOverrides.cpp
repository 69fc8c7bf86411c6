/*
 * Keeps the friction coefficient edits of a module's material lists in step with the chosen
 * materials. Add and AddGuideMaterials register each material field with its coefficient field and
 * edit. Watch, called after the last Add, hands the material field names to a FieldWatcher on the
 * input record. A changed material goes through MaterialChanged and a replaced record through
 * UpdateFrictionEdits; both end in UpdateCaption, which shows the shared caption while any edit is
 * shown.
 */
#include "ui/module/FrictionOverrides.h"

#include "dataset/Field.h"
#include "dataset/Table.h"
#include "module/CalcModule.h"
#include "ui/common/ErrorDisplay.h"
#include "ui/common/TDBEdit.h"
#include "ui/module/FieldWatcher.h"

#include <QString>
#include <QTimer>

namespace zrn::ui {

FrictionOverrides::FrictionOverrides(module::CalcModule& module, QWidget* caption, QObject* parent)
    : QObject(parent), module_(module), caption_(caption) {}

FrictionOverrides::~FrictionOverrides() = default;

void FrictionOverrides::Add(const std::string& materialField, const std::string& overrideField,
                            TDBEdit* edit) {
    materials_.push_back({materialField, overrideField, edit});
}

void FrictionOverrides::AddGuideMaterials(TDBEdit* curve, TDBEdit* upper, TDBEdit* returnRun,
                                          TDBEdit* product) {
    Add("c_mat_code", "frc_mat_code_curve", curve);
    Add("g_mat_code_upper", "frc_mat_code_upper", upper);
    Add("g_mat_code_return", "frc_mat_code_return", returnRun);
    Add("p_mat_code", "frc_mat_code_product", product);
}

void FrictionOverrides::Watch() {
    std::vector<std::string> names;
    for (const Material& material : materials_)
        names.push_back(material.materialField);
    // The watcher takes its field names here, so materials added after Watch are not followed.
    watcher_ = std::make_unique<FieldWatcher>(module_.cds_invoer, names);
    watcher_->onChanged = [this](ds::Field& field) {
        for (const Material& material : materials_)
            if (material.materialField == field.name())
                guarded(material.edit, [&] { MaterialChanged(material); });
    };
    watcher_->onReplaced = [this] { UpdateFrictionEdits(); };
    // Sets the edits for the record already present, which the watcher does not report as
    // replaced.
    UpdateFrictionEdits();
}

bool FrictionOverrides::IsOtherMaterial(const std::string& materialField) const {
    if (!module_.cds_invoer.isActive())
        return false;
    const ds::Field& chosen = module_.Invoer(materialField);
    ds::Table* list = module_.LookupTable(materialField);
    // A missing choice or an unusable list counts as a listed material, so its edit stays hidden.
    if (chosen.isNull() || !list || !list->isActive() || list->isEmpty())
        return false;
    // The list's current row is the chosen material (the lookup box keeps it there).
    if (list->fieldByName(module_.LookupKeyField(materialField)).asString() != chosen.asString())
        return false;
    const ds::Field* code = list->findField("mat_wrijvings_code");
    if (!code || code->isNull())
        return false;
    return QString::fromStdString(code->asString())
               .compare(QStringLiteral("W_ANDERS"), Qt::CaseInsensitive) == 0;
}

void FrictionOverrides::MaterialChanged(const Material& material) {
    // Outside an edit the record is left alone, so only a change made while the record is being
    // edited proposes or clears a coefficient.
    if (!module_.cds_invoer.isEditing())
        return;
    ds::Field& coefficient = module_.Invoer(material.overrideField);
    if (!IsOtherMaterial(material.materialField)) {
        material.edit->setVisible(false);
        if (!coefficient.isNull())
            coefficient.clear();
        UpdateCaption();
        return;
    }
    // The proposed 1 stands out as a coefficient still to be typed.
    if (coefficient.isNull())
        coefficient.setAsFloat(1.0);
    material.edit->setVisible(true);
    UpdateCaption();
    TDBEdit* edit = material.edit;
    // After the list has handed over: the proposal is selected, what is typed replaces it.
    QTimer::singleShot(0, edit, [edit] {
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
    });
}

void FrictionOverrides::UpdateFrictionEdits() {
    for (const Material& material : materials_)
        material.edit->setVisible(IsOtherMaterial(material.materialField));
    UpdateCaption();
}

void FrictionOverrides::UpdateCaption() {
    bool any = false;
    for (const Material& material : materials_)
        any = any || !material.edit->isHidden();
    caption_->setVisible(any);
}

} // namespace zrn::ui
