#pragma once

#include <QRectF>

namespace platform::controls {

// Left, Top, Width and Height of a control in its container's units, read from and written through
// its owner's extent() and setExtent(const QRectF&): one definition for windowed controls,
// lightweight controls and windowless sites. An owner that declares its own setExtent brings the
// four-value one in with a using-declaration.
template <class Owner> class ExtentProperties {
public:
    float left() const { return float(owner().extent().x()); }
    float top() const { return float(owner().extent().y()); }
    float extentWidth() const { return float(owner().extent().width()); }
    float extentHeight() const { return float(owner().extent().height()); }

    void setLeft(float left) { setExtent(left, top(), extentWidth(), extentHeight()); }
    void setTop(float top) { setExtent(left(), top, extentWidth(), extentHeight()); }
    void setExtentWidth(float width) { setExtent(left(), top(), width, extentHeight()); }
    void setExtentHeight(float height) { setExtent(left(), top(), extentWidth(), height); }
    void setExtent(float left, float top, float width, float height) {
        owner().setExtent(QRectF(left, top, width, height));
    }

protected:
    ExtentProperties() = default;
    ~ExtentProperties() = default;

private:
    const Owner& owner() const { return static_cast<const Owner&>(*this); }
    Owner& owner() { return static_cast<Owner&>(*this); }
};

} // namespace platform::controls
