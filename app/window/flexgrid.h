#pragma once

#include <QString>

namespace platform::jet {
class DataControl;
}

namespace brellix {

// The hidden data-bound grid: bound to the data control and given its header at start-up, never shown,
// so it keeps the binding and the header and draws nothing.
class FlexGrid {
public:
    platform::jet::DataControl* dataSource() const { return mDataSource; }
    void setDataSource(platform::jet::DataControl* source) { mDataSource = source; }
    const QString& formatString() const { return mFormatString; }
    void setFormatString(const QString& format) { mFormatString = format; }
    bool isVisible() const { return false; }

private:
    platform::jet::DataControl* mDataSource = nullptr;
    QString mFormatString;
};

} // namespace brellix
