#pragma once

#include <string>

namespace zrn::belt {
class Tdm_mat;
}

namespace zrn::ui {

//! The calculation module the window frame works on.
using FrameModule = belt::Tdm_mat;

//! A fingerprint of everything the user typed into the module's project: equal
//! fingerprints mean an unchanged project.
std::string ProjectFingerprintOf(const FrameModule& module);

//! Throws zrn::Error with the module's message when the file is not a project of the
//! module, before the module's record is touched.
void CheckProjectFile(const FrameModule& module, const std::string& fileName);

} // namespace zrn::ui
