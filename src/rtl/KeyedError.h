#pragma once

#include "rtl/Error.h"

#include <string>
#include <utility>
#include <vector>

namespace zrn {

//! A failure the core raises without a language service at hand: it names the language key
//! of its text and the values that fill the key's "%s" in order, so that whoever shows it
//! takes the text in the user's language. Its message is the English text for where no
//! language file answers.
class KeyedError : public Error {
public:
    KeyedError(const std::string& message, std::string key, std::vector<std::string> args)
        : Error(message), key_(std::move(key)), args_(std::move(args)) {}

    //! The language key of the text.
    const std::string& key() const noexcept { return key_; }
    //! The values of the key's "%s", in order.
    const std::vector<std::string>& args() const noexcept { return args_; }

private:
    std::string key_;
    std::vector<std::string> args_;
};

} // namespace zrn
