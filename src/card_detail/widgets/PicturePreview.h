#pragma once

#include <QImage>
#include <QWidget>

namespace plenko {

// A picture scaled down to fit, never up, centred.
class PicturePreview final : public QWidget {
    Q_OBJECT

public:
    explicit PicturePreview(QWidget* parent = nullptr);

    const QImage& picture() const { return image; }
    void setPicture(QImage picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image;
};

} // namespace plenko
