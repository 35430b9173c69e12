#pragma once

#include "platform/controls/container.h"
#include "platform/controls/placement.h"

#include <QFont>
#include <QImage>
#include <QString>

namespace platform::controls {

// A group box: an etched border (or none) with a caption in its top edge. Its children are placed
// from its outer top-left corner; the option buttons in it form one exclusive group.
class Frame : public Container, public Placement {
    Q_OBJECT

public:
    explicit Frame(QWidget* parent = nullptr);

    QString caption() const { return mCaption; }
    void setCaption(const QString& caption);

    // Bold applies to the caption alone; the children keep their own fonts.
    bool isCaptionBold() const { return mCaptionBold; }
    void setCaptionBold(bool bold);

    bool hasBorder() const { return mBorder; }
    void setBorder(bool border);

protected:
    void paintBackground(QPainter& painter, const QRect& exposed) override;

private:
    QFont captionFont() const;
    // Fill, etched edge and caption over the whole frame, children aside.
    void paintFace(QPainter& painter, const QFont& font);
    // The face as last painted, copied where the face shows while nothing it depends on changed.
    bool copiesFace(const QPainter& painter) const;
    void refreshFace();

    struct FaceKey {
        QSize size;
        QString caption;
        bool captionBold = false;
        bool border = true;
        bool enabled = true;
        qint64 palette = 0;
        int colorGroup = 0;
        QFont font;
        int backgroundRole = 0;
        bool operator==(const FaceKey&) const = default;
    };
    FaceKey faceKey() const;

    QString mCaption;
    bool mCaptionBold = false;
    bool mBorder = true;
    QImage mFace;
    FaceKey mFaceKey;
};

} // namespace platform::controls
