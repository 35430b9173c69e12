#pragma once

#include "platform/com/comptr.h"
#include "platform/com/propertycolumns.h"
#include "platform/controls/sitetable.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace platform::com {
class IDispatch;
struct MemberInfo;
class TypeInfo;
} // namespace platform::com

namespace platform::controls {

class WindowlessSite;

// One new instance of a windowless control class; the caller owns one reference on each pointer.
struct WindowlessInstance {
    com::IWindowlessControl* control = nullptr;
    com::IDispatch* dispatch = nullptr;
};
using WindowlessFactory = std::function<WindowlessInstance()>;

// A control array of windowless controls addressed as name(index). Element 0 exists from design
// time; load(i) makes element i a copy of element 0 in the same container: same extent, every
// property of the control that has both a get and a put copied through its type library, hidden,
// and in front of the other sites. The container owns the sites.
class SiteArray {
public:
    // columns: the class object of the elements' class where it writes a property of many
    // instances at once (may be null), for loading many elements together.
    SiteArray(std::string name, WindowlessSite* element0, WindowlessFactory factory,
              com::IPropertyColumns* columns = nullptr);

    const std::string& name() const { return mName; }

    // Throws RuntimeError SubscriptOutOfRange naming the array and the index when i is not loaded.
    WindowlessSite& operator()(int index) const {
        if (WindowlessSite* site = at(index))
            return *site;
        throwNotLoaded(index);
    }
    bool isLoaded(int index) const { return at(index) != nullptr; }
    WindowlessSite* at(int index) const {
        if (index < 0 || std::size_t(index) >= mIds.size() || mIds[std::size_t(index)] == kNoSite)
            return nullptr;
        return mTable->site(mIds[std::size_t(index)]);
    }
    int upperBound() const { return int(mIds.size()) - 1; }

    // (*this)(index).setVisible(visible) without reaching the site: a pass over every element
    // touches a few dense bytes each. Throws like operator() when index is not loaded.
    void setVisible(int index, bool visible) const {
        if (index < 0 || std::size_t(index) >= mIds.size() || mIds[std::size_t(index)] == kNoSite)
            (*this)(index);
        mTable->setVisible(mIds[std::size_t(index)], visible);
    }
    // setVisible(first + k, visible[k] != 0) for every k, in that order.
    void setVisibleRun(int first, std::span<const std::uint8_t> visible) const;
    // The Visible flags of elements first .. first + count - 1, for a pass that writes them itself (0 or 1
    // each) and then calls visibleRunWritten with whether any changed; empty when they are not one run of
    // loaded elements, and setVisibleRun is the way then.
    std::span<std::uint8_t> visibleRun(int first, std::size_t count) const {
        if (count == 0 || first < 1 || std::size_t(first) + count > mRunEnd)
            return {};
        return {mTable->runVisible(mIds[std::size_t(first)]), count};
    }
    void visibleRunWritten(bool changed) const { mTable->runVisibleWritten(changed); }
    // Elements first .. first + count - 1 show as the same elements of leader, in another container, do:
    // one run of flags written by a pass for both arrays, until an element of either is set on its own
    // (see SiteTable::followRunVisible). False, changing nothing, when either is not one run of loaded
    // elements there or the two share a container; setVisibleRun is the way then.
    bool followVisibleRun(int first, std::size_t count, const SiteArray& leader) const {
        if (count == 0 || first < 1 || std::size_t(first) + count > mRunEnd ||
            std::size_t(first) + count > leader.mRunEnd)
            return false;
        return mTable->followRunVisible(mIds[std::size_t(first)], count, *leader.mTable,
                                        leader.mIds[std::size_t(first)]);
    }

    // For elements first .. last in index order: Left := Left + dx, Top := Top + dy, each sum in
    // double precision stored in single precision, as (*this)(i).moveTo would store it. Throws like
    // operator() at the first element that is not loaded, after moving those before it.
    void moveBy(int first, int last, double dx, double dy) const;

    // Throws InvalidProcedureCall when i is already loaded, SubscriptOutOfRange outside 0 .. 32767.
    WindowlessSite& load(int index);
    // load(i) for i = first .. first + count - 1 in that order, except that element 0's properties are
    // read once and, where the class writes columns, written to all of them in one call per property;
    // with positions (count of them), element first + k stands at positions[k] (Left, Top) instead of
    // element 0's place. Throws as load would for the first index that cannot be loaded, before
    // making any element.
    void loadRun(int first, int count, std::span<const QPointF> positions = {});
    // The dispatch of elements first .. first + into.size() - 1, each loaded, for writing a column of
    // them. Throws like operator() at an element that is not loaded.
    void dispatches(int first, std::span<com::IDispatch*> into) const;
    // Property id of elements first .. first + values.size() - 1 := values[k], as each put would leave
    // them, in one call of their class per 512, which numbers where each element now paints
    // (IAreaColumns): the container takes a column of areas and asks one repaint, no site is told one
    // by one. NotImplemented, with nothing written, where the class writes no such columns or the
    // elements are not one run of loaded elements; otherwise the class's result, the elements before
    // a failure written and the chunk's elements asked where they paint at the next paint.
    com::HResult putDoublesRun(com::DispId id, int first, std::span<const double> values,
                               com::ExceptionInfo* error) const;
    // The same for a column of 16-bit values.
    com::HResult putInt16sRun(com::DispId id, int first, std::span<const std::int16_t> values,
                              com::ExceptionInfo* error) const;
    // Room for elements up to upperBound, here and in the container's table, so that loading them one
    // by one does not regrow the arrays.
    void reserve(int upperBound);
    // Throws SubscriptOutOfRange when i is not loaded, InvalidProcedureCall for element 0.
    void unload(int index);

private:
    [[noreturn]] void throwNotLoaded(int index) const;
    template <class T, class PutChunk>
    com::HResult putRunForAreas(int first, std::span<const T> values, PutChunk putChunk) const;
    std::string subscriptText(int index) const;
    WindowlessSite& makeElement(int index, const SiteExtent& extent);
    const std::vector<const com::MemberInfo*>& copiedProperties(const com::TypeInfo& type);
    void copyProperties(com::IDispatch* from, com::IDispatch* to);
    void copyProperties(com::IDispatch* from, std::span<com::IDispatch* const> to);
    [[noreturn]] void throwNotCopied(const com::MemberInfo& property, const std::string& why) const;

    void extendRun();

    static constexpr SiteTable::Id kNoSite = ~SiteTable::Id(0);

    std::string mName;
    WindowlessFactory mFactory;
    com::ComPtr<com::IPropertyColumns> mColumns;
    // The table of the container where every element lives.
    SiteTable* mTable;
    // Element i's site id in mTable, or kNoSite: the table knows the site, tens of thousands of
    // elements keep no pointer of their own.
    std::vector<SiteTable::Id> mIds;
    // Elements 1 .. mRunEnd - 1 are loaded with consecutive site ids: a pass writing all of them
    // needs no check of each id.
    std::size_t mRunEnd = 1;
    // The properties with both a get and a put in the type library of element 0, looked up once.
    const com::TypeInfo* mCopiedType = nullptr;
    std::vector<const com::MemberInfo*> mCopied;
};

} // namespace platform::controls
