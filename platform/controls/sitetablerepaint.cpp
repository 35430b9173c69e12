#include "platform/controls/sitetable.h"

#include "platform/com/controlhosting.h"

namespace platform::controls {

void SiteTable::repainted() {
    // After a whole repaint, what the container shows is every flag as it is now.
    if (mRepaintAsked) {
        mReported.assign(mVisible.data());
        if (mFollowCount != 0)
            mReported.assign(mFollowFirst, mLeader->mVisible.data() + mLeaderFirst, mFollowCount);
    }
    mRepaintAsked = false;
}

bool SiteTable::paintedRect(Id id, bool mayAsk, QRect& rect) {
    if (!mPlaces[id].coverage)
        return false;
    std::uint32_t area = mAreaOf[id];
    if (area == 0) {
        if (!mayAsk)
            return false;
        area = askArea(id, mBoxes[id].size());
    }
    rect = mAreas[area].painted.translated(box(id).topLeft());
    return true;
}

void SiteTable::askPartOf(Id id, bool mayAsk) {
    QRect painted;
    if (!mRequestPartRepaint || !paintedRect(id, mayAsk, painted) || !mRequestPartRepaint(painted))
        requestRepaint();
}

void SiteTable::repaintChangedFlags() {
    if (mRepaintAsked)
        return;
    // Counted first: where many changed, the whole is asked without a part asked in vain.
    if (!mRequestPartRepaint ||
        mReported.countChanges(mVisible.data(), kMostSitesInParts) > kMostSitesInParts)
        return requestRepaint();
    mReported.takeChanges(mVisible.data(), [this](std::size_t index) {
        const Id id = Id(index);
        // A removed site's flag shows nothing.
        if (mPlaces[id].control)
            repaintSite(id, true);
        return !mRepaintAsked;
    });
}

} // namespace platform::controls
