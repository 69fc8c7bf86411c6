/*
 * Keeps one language service for the whole program in a function-local observer and turns language
 * keys and errors into display texts through it. Each lookup asks the holder again, so once the
 * service is gone the texts fall back to the caller's fallback or to the error's own message.
 */
#include "ui/common/MessageTexts.h"

#include "lang/TaalComponent.h"
#include "lang/TaalMessage.h"
#include "lang/TaalObserver.h"
#include "rtl/Error.h"
#include "ui/lang/TaalQt.h"

#include <QApplication>

#include <string>

namespace zrn::ui {

namespace {

//! Holds the service of the messages; the service's removal notice empties it.
lang::TTaalObserver& ServiceHolder() {
    static lang::TTaalObserver holder;
    return holder;
}

} // namespace

void SetMessageService(lang::TTaalComponent* service) {
    // The comparison skips the call when the holder already has this service.
    if (ServiceHolder().TaalComponent() != service)
        ServiceHolder().SetTaalComponent(service);
}

lang::TTaalComponent* MessageService() {
    return ServiceHolder().TaalComponent();
}

QString MessageText(const char* key, const QString& fallback) {
    lang::TTaalComponent* service = MessageService();
    std::string text;
    // An empty text counts as missing, so a key that a language leaves blank still shows the
    // fallback.
    if (!service || !service->GetText(key, text) || text.empty())
        return fallback;
    return TaalToQt(text);
}

QString UserMessage(const zrn::Error& error) {
    lang::TTaalComponent* service = MessageService();
    return service ? TaalToQt(lang::TaalMessage(*service, error)) : QString::fromUtf8(error.what());
}

QString MessageTitle() {
    return MessageText("S_ZRN_CALCULATION_PROGRAM", QApplication::applicationDisplayName());
}

} // namespace zrn::ui
