#pragma once

#include "platform/controls/keptrendering.h"
#include "platform/controls/placement.h"
#include "platform/controls/widgetlook.h"

#include <QSlider>

namespace platform::controls {

// The platform's track bar: a horizontal slider with a tick at every value, small change 1 and large
// change 5. clickEvent is raised for each change of Value that the user makes with the mouse
// (dragging, clicking or holding on the track) or the keyboard; changes by code (setValue,
// setMinimum, setMaximum) raise nothing. The handler reads value().
class TrackBar : public QSlider, public Placement {
    Q_OBJECT

public:
    explicit TrackBar(QWidget* parent = nullptr);

    TrackBar* clone() const;

signals:
    void clickEvent();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    template <class Handler> void asUser(Handler handler);

    bool mUserInput = false;
    KeptRendering<SliderLook> mKept;
};

} // namespace platform::controls
