/*
 * Forwards both pasteboard operations straight to the application's QClipboard and keeps no state
 * of its own.
 */
#include "desktop/widgets/ClipboardPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace plenko {

void ClipboardPasteboard::clearContents()
{
    QGuiApplication::clipboard()->clear();
}

void ClipboardPasteboard::setString(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

} // namespace plenko
