#pragma once

#include <string>

namespace zrn {
class Error;
}

namespace zrn::lang {

class ITaalSubject;

//! The message of an error in the subject's language: for a KeyedError the text of its
//! language key with the error's values in the key's "%s", in order; else, or when the key
//! has no text or the subject cannot answer, the error's own message.
std::string TaalMessage(ITaalSubject& subject, const Error& error);

} // namespace zrn::lang
