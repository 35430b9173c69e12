/*
 * A word-wrapped label whose setters ignore unchanged values, so they cause no needless update.
 * Painting goes through the kept rendering, compared by the label's look; where no look is
 * available, it paints directly and the kept one is dropped.
 */
#include "platform/controls/label.h"

namespace platform::controls {

namespace {
Qt::Alignment qtAlignment(Label::Alignment alignment) {
    switch (alignment) {
    case Label::Alignment::Right:
        return Qt::AlignRight | Qt::AlignTop;
    case Label::Alignment::Center:
        return Qt::AlignHCenter | Qt::AlignTop;
    case Label::Alignment::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignTop;
}
} // namespace

Label::Label(QWidget* parent)
    : QLabel(parent)
    , Placement(this) {
    // Without this, QLabel could take a caption that contains tags for rich text.
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    QLabel::setAlignment(qtAlignment(mAlignment));
}

void Label::setCaption(const QString& caption) {
    if (caption == text())
        return;
    setText(caption);
}

void Label::setAlignment(Alignment alignment) {
    if (alignment == mAlignment)
        return;
    mAlignment = alignment;
    QLabel::setAlignment(qtAlignment(alignment));
}

void Label::setBold(bool bold) {
    if (bold == isBold())
        return;
    QFont changed = font();
    changed.setBold(bold);
    setFont(changed);
}

void Label::paintEvent(QPaintEvent* event) {
    const std::optional<LabelLook> look = LabelLook::of(*this);
    // Captures by reference, which holds because mKept runs it before paintEvent returns and does
    // not store it.
    const auto paint = [&] { QLabel::paintEvent(event); };
    if (look)
        mKept.paint(*this, *event, *look, paint);
    else
        mKept.paintDirectly(paint);
}

Label* Label::clone() const {
    // The copy is a sibling owned by the same parent; without a parent, the caller owns it.
    auto* copy = new Label(parentWidget());
    copy->setCaption(caption());
    copy->setAlignment(mAlignment);
    copy->copyPlacementFrom(*this);
    return copy;
}

} // namespace platform::controls
