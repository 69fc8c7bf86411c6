/*
 * Turns the program's filters, alternating descriptions and semicolon-separated patterns joined by
 * '|', into Qt name filters, translating "All files" and "X-files" descriptions on the way.
 * RunFileDialog applies LocalFilter then QtFilter, runs an open or save dialog, or the installed
 * hook instead, and adds the default extension to a name without one. SetFileDialogHook swaps the
 * hook and returns the previous one.
 */
#include "ui/common/FileDialogs.h"

#include "ui/common/MessageTexts.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace zrn::ui {

namespace {

FileDialogHook& Hook() {
    static FileDialogHook hook;
    return hook;
}

//! One pattern of the program's filters in the forms Qt needs to match it on any file
//! system: "*.*" means every file, and an extension matches in either case.
QStringList QtPatterns(const QString& patterns) {
    QStringList result;
    for (const QString& pattern : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = pattern.trimmed();
        if (trimmed == QLatin1String("*.*") || trimmed == QLatin1String("*")) {
            // "*" alone already matches every name, so no case variants are added.
            result << QStringLiteral("*");
            continue;
        }
        // Example: "*.bmp" gives "*.bmp" and "*.BMP"; the lowercase variant equals the trimmed
        // pattern and is not added twice.
        for (const QString& variant : {trimmed, trimmed.toUpper(), trimmed.toLower()})
            if (!result.contains(variant))
                result << variant;
    }
    return result;
}

} // namespace

FileDialogHook SetFileDialogHook(FileDialogHook hook) {
    FileDialogHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

QString QtFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    // The parts are read in description and pattern pairs; an unpaired last part is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        // A description that names its patterns already ("Bitmap-files (*.BMP)") shows them
        // once.
        QString description = parts[i].trimmed();
        const int open = description.lastIndexOf(QLatin1Char('('));
        // Example: "Bitmap-files (*.BMP)" with "*.BMP" becomes "Bitmap-files (*.BMP *.bmp)"; open
        // > 0 keeps a description that starts with "(" whole.
        if (open > 0 && description.endsWith(QLatin1Char(')')))
            description = description.left(open).trimmed();
        entries << description + QStringLiteral(" (") +
                       QtPatterns(parts[i + 1]).join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return entries.join(QStringLiteral(";;"));
}

QString LocalFilter(const QString& filter) {
    QStringList parts = filter.split(QLatin1Char('|'));
    static const QRegularExpression allFiles(QStringLiteral("^All files( \\(.*\\))?$"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression ofType(QStringLiteral("^(\\w+)-files( \\(.*\\))?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        if (const auto match = allFiles.match(description); match.hasMatch()) {
            // The translated text takes the place of "All files" and keeps any parenthesised
            // patterns that followed it.
            parts[i] = MessageText("S_ALL_FILES", description) + match.captured(1);
        } else if (const auto type = ofType.match(description); type.hasMatch()) {
            // Example: "Bitmap-files (*.BMP)" captures "Bitmap" and " (*.BMP)"; %s in the
            // translated text takes the type word, and with no translation the description stays.
            QString text = MessageText("S_FILES_OF_TYPE", QString());
            if (!text.isEmpty())
                parts[i] = text.replace(QStringLiteral("%s"), type.captured(1)) + type.captured(2);
        }
    }
    return parts.join(QLatin1Char('|'));
}

QString WithDefaultExtension(const QString& fileName, const QString& extension) {
    // A name with a suffix is kept: "report" with "txt" gives "report.txt", "report.csv" stays as
    // it is.
    if (fileName.isEmpty() || extension.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    return fileName + QLatin1Char('.') + extension;
}

QString RunFileDialog(QWidget* parent, const TFileDialogRequest& request) {
    QString chosen;
    if (Hook()) {
        chosen = Hook()(request);
    } else {
        QFileDialog dialog(parent);
        dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        // LocalFilter goes first because it matches the program's descriptions, which QtFilter
        // then rewrites.
        dialog.setNameFilter(QtFilter(LocalFilter(request.filter)));
        dialog.setDefaultSuffix(request.defaultExtension);
        // The request's confirm switch is inverted into Qt's "don't confirm" option.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
        if (!request.initialDirectory.isEmpty())
            dialog.setDirectory(request.initialDirectory);
        if (!request.fileName.isEmpty())
            dialog.selectFile(request.fileName);
        // Cancelling returns an empty name, which callers take as no choice.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        chosen = dialog.selectedFiles().constFirst();
    }
    // The default extension is also added to a hook's answer; an empty answer stays empty.
    return WithDefaultExtension(chosen, request.defaultExtension);
}

} // namespace zrn::ui
