#include "platform/com/sharedsinks.h"

#include <utility>

namespace platform::com {

SharedSinks::Number SharedSinks::numberOf(IDispatch* sink) {
    if (!sink)
        return kNone;
    if (const auto found = mNumbers.find(sink); found != mNumbers.end())
        return found->second;
    Number number;
    if (!mFreeNumbers.empty()) {
        number = mFreeNumbers.back();
        mFreeNumbers.pop_back();
        mEntries[number - 1] = {ComPtr<IDispatch>(sink), 0};
    } else {
        mEntries.push_back({ComPtr<IDispatch>(sink), 0});
        number = Number(mEntries.size());
    }
    mNumbers.emplace(sink, number);
    return number;
}

void SharedSinks::letGo(Number number) {
    if (number != kNone && --mEntries[number - 1].sources == 0)
        free(number);
}

void SharedSinks::dropIfUnused(Number number) {
    if (number != kNone && mEntries[number - 1].sources == 0)
        free(number);
}

void SharedSinks::free(Number number) {
    // Released last: the sink's end may run code that comes back to this table.
    ComPtr<IDispatch> sink = std::move(mEntries[number - 1].sink);
    mNumbers.erase(sink.get());
    mFreeNumbers.push_back(number);
}

} // namespace platform::com
