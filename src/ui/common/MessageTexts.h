#pragma once

#include <QString>

namespace zrn {
class Error;
}
namespace zrn::lang {
class TTaalComponent;
}

namespace zrn::ui {

//! The language service whose texts the messages and message boxes take (null: English).
//! The program has one; it is forgotten when it is destroyed.
void SetMessageService(lang::TTaalComponent* service);
//! The language service of the messages, or null.
lang::TTaalComponent* MessageService();

//! The text of a language key in the language of the messages, or fallback when there is
//! no service or the key has no text.
QString MessageText(const char* key, const QString& fallback);

//! The message of an error as the user reads it, in the language of the messages (the text
//! of a KeyedError's key with its values); its own message where no text answers.
QString UserMessage(const zrn::Error& error);

//! The title of the program's message boxes, in the language of the messages.
QString MessageTitle();

} // namespace zrn::ui
