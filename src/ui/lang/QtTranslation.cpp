/*
 * Switches Qt's own translation to match a program language, keeping at most one installed
 * translator in function-local statics. LocaleNames turns the language into candidate locale names
 * in order of preference. UseQtTranslation tries each from Qt's translations folder, installs the
 * first that loads and removes the previous one; with no loadable candidate the old one is removed
 * and an empty name returned.
 */
#include "ui/lang/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QStringList>
#include <QTranslator>

#include <map>

namespace zrn::ui {

namespace {

//! The names of Qt's translation files for a language, best first. Qt ships Portuguese in
//! its Brazilian form only.
QStringList LocaleNames(const std::string& taal) {
    static const std::map<std::string, QStringList> names = {
        {"nederlands", {QStringLiteral("nl")}},
        {"duits", {QStringLiteral("de")}},
        {"frans", {QStringLiteral("fr")}},
        {"italiaans", {QStringLiteral("it")}},
        {"spaans", {QStringLiteral("es")}},
        {"portugees", {QStringLiteral("pt_PT"), QStringLiteral("pt"), QStringLiteral("pt_BR")}},
    };
    const auto found = names.find(taal);
    return found == names.end() ? QStringList() : found->second;
}

} // namespace

QString UseQtTranslation(const std::string& taal) {
    static QPointer<QTranslator> installed;
    static QString installedName;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return {};
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString& name : LocaleNames(taal)) {
        // Asking again for the locale already installed returns at once without reading its file
        // again.
        if (installed && installedName == name)
            return name;
        auto* translator = new QTranslator(app);
        // The new file is loaded before the old translator is removed, so a failed load leaves the
        // current translation working while the next candidate is tried.
        if (!translator->load(QStringLiteral("qtbase_") + name, folder)) {
            delete translator;
            continue;
        }
        if (installed) {
            QCoreApplication::removeTranslator(installed);
            delete installed.data();
        }
        QCoreApplication::installTranslator(translator);
        installed = translator;
        installedName = name;
        return name;
    }
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed.data();
    }
    installedName.clear();
    return {};
}

} // namespace zrn::ui
