#include "ui/common/Clipboard.h"

#include "rtl/Error.h"
#include "rtl/KeyedError.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <memory>
#include <new>

namespace zrn::ui {

QStringList RichTextFormat() {
    QStringList names = {QStringLiteral("text/rtf"), QStringLiteral("application/rtf")};
#ifdef Q_OS_WIN
    // Qt registers a clipboard format of this name with the window system on first use.
    names << QStringLiteral("application/x-qt-windows-mime;value=\"Rich Text Format\"");
#endif
    return names;
}

void CopyStreamToClipboard(const QStringList& format, const QByteArray& stream,
                           const QString& plainText) {
    // A program that reads rich text takes the rich form and keeps the fixed-pitch font; a
    // plain-text editor or mail takes the plain form.
    try {
        auto data = std::make_unique<QMimeData>();
        for (const QString& name : format)
            data->setData(name, stream);
        if (!plainText.isEmpty())
            data->setText(plainText);
        QGuiApplication::clipboard()->setMimeData(data.release());
    } catch (const std::bad_alloc&) {
        throw KeyedError("Out of memory", "S_ERR_OUT_OF_MEMORY", {});
    }
}

} // namespace zrn::ui
