/*
 * Turns an error into text in the subject's language, filling the key's text with the error's
 * values.
 */
#include "lang/TaalMessage.h"

#include "lang/TaalIntf.h"
#include "rtl/KeyedError.h"

namespace zrn::lang {

std::string TaalMessage(ITaalSubject& subject, const Error& error) {
    const auto* keyed = dynamic_cast<const KeyedError*>(&error);
    std::string text;
    if (!keyed || !subject.GetText(keyed->key(), text) || text.empty())
        return error.what();
    // A text with fewer placeholders than values shows fewer.
    std::size_t from = 0;
    for (const std::string& arg : keyed->args()) {
        const std::size_t at = text.find("%s", from);
        if (at == std::string::npos)
            break;
        text.replace(at, 2, arg);
        // Searching on after the inserted value keeps a "%s" inside a value from being filled:
        // with "%s-%s" and values "a%s", "b" the result is "a%s-b".
        from = at + arg.size();
    }
    return text;
}

} // namespace zrn::lang
