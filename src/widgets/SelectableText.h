#pragma once

#include "widgets/PlatformColors.h"

#include <QTextEdit>

namespace plenko {

// Plain text the user can select and copy, wrapped anywhere when a word does not fit (a path has no
// blanks), at most mostLines lines high, in a platform colour; what does not fit is cut off.
class SelectableText final : public QTextEdit {
    Q_OBJECT

public:
    SelectableText(int mostLines, PlatformColor colour, QWidget* parent = nullptr);

    QString text() const { return toPlainText(); }
    void setText(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fitHeight();
    void recolour();

    const int lines;
    const PlatformColor tint;
    bool recolouring = false;
};

} // namespace plenko
