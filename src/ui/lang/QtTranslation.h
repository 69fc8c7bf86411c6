#pragma once

#include <QString>

#include <string>

namespace zrn::ui {

//! Makes Qt's own texts (the buttons of message boxes, the file dialogs) follow a language
//! of the program ("duits", "frans", ...): loads Qt's translation for it and replaces the
//! one loaded before. English, or a language Qt has no translation for, leaves Qt's own
//! English texts. Returns the locale name of the translation in use ("" for none).
QString UseQtTranslation(const std::string& taal);

} // namespace zrn::ui
