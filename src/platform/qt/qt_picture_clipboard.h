#pragma once

#include <QImage>

namespace zrk {

// The clipboard as a picture: the board image goes there as a bitmap, in place of whatever the
// clipboard held. Tests hand in one that keeps the picture.
class PictureClipboard {
public:
    virtual ~PictureClipboard() = default;
    virtual void setImage(const QImage& image) = 0;
};

class QtPictureClipboard : public PictureClipboard {
public:
    void setImage(const QImage& image) override;
};

} // namespace zrk
