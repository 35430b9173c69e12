/*
 * Makes, fills, moves, shows and removes the elements of a control array, kept as site ids in the
 * container's table. A new element comes from the factory, gets a site and an entry in mIds, and
 * then takes element 0's property values. Elements from 1 up to mRunEnd have consecutive ids, so
 * work on them goes to the table as one run; for others setVisibleRun and moveBy have a slower
 * way, while the column puts answer NotImplemented. Loading therefore ends with extendRun, and
 * unloading cuts mRunEnd back.
 */
#include "platform/controls/sitearray.h"

#include "platform/com/areacolumns.h"
#include "platform/com/controlhosting.h"
#include "platform/com/dispatch.h"
#include "platform/com/typeinfo.h"
#include "platform/controls/controlarrayrules.h"
#include "platform/controls/windowlesssite.h"
#include "platform/runtime/runtimeerror.h"

#include <algorithm>
#include <array>

namespace platform::controls {

// element0 must not be null: its table becomes the table of the whole array, and its id the first
// entry of mIds. mRunEnd starts at 1, which means an empty run, since element 0 is not counted in
// it.
SiteArray::SiteArray(std::string name, WindowlessSite* element0, WindowlessFactory factory,
                     com::IPropertyColumns* columns)
    : mName(std::move(name))
    , mFactory(std::move(factory))
    , mColumns(columns)
    , mTable(&element0->table())
    , mIds{element0->id()} {
    element0->setIndex(0);
}

std::string SiteArray::subscriptText(int index) const {
    return ControlArrayRules::subscript(mName, index);
}

void SiteArray::throwNotLoaded(int index) const {
    ControlArrayRules::throwNotLoaded(mName, index);
}

WindowlessSite& SiteArray::load(int index) {
    ControlArrayRules::checkLoad(mName, index, isLoaded(index));
    WindowlessSite& original = (*this)(0);
    WindowlessSite& site = makeElement(index, SiteExtent::of(original.extent()));
    // Either side may have no dispatch; the new element then has element 0's extent but none of
    // its properties.
    if (original.dispatch() && site.dispatch())
        copyProperties(original.dispatch(), site.dispatch());
    extendRun();
    return site;
}

void SiteArray::loadRun(int first, int count, std::span<const QPointF> positions) {
    // A negative count is taken as 0 before the cast, which would otherwise make it huge. Empty
    // positions are accepted with any count and mean element 0's place.
    if (!positions.empty() && positions.size() != std::size_t(std::max(count, 0)))
        throw RuntimeError(ErrorKind::InvalidProcedureCall,
                           "Cannot load " + std::to_string(count) + " elements of " + mName + " at " +
                               std::to_string(positions.size()) + " positions");
    // All indexes are checked before the arrays grow or the factory runs, so a refused index
    // leaves the array as it was.
    for (int k = 0; k < count; ++k)
        ControlArrayRules::checkLoad(mName, first + k, isLoaded(first + k));
    if (count <= 0)
        return;
    if (std::size_t(first + count) > mIds.size())
        mIds.resize(std::size_t(first + count), kNoSite);
    WindowlessSite& original = (*this)(0);
    SiteExtent extent = SiteExtent::of(original.extent());
    std::vector<com::IDispatch*> made;
    made.reserve(std::size_t(count));
    // A chunk of instances made, then their sites added to the table as one run.
    constexpr std::size_t kChunk = 512;
    std::array<com::IWindowlessControl*, kChunk> controls;
    std::array<com::IDispatch*, kChunk> instances;
    std::array<SiteExtent, kChunk> extents;
    std::array<WindowlessSite*, kChunk> sites;
    for (std::size_t done = 0; done < std::size_t(count);) {
        const std::size_t n = std::min(kChunk, std::size_t(count) - done);
        std::size_t ready = 0;
        // Turns the first ready instances of the chunk into sites and enters their ids. It relies
        // on done not having advanced yet: with first 1 and done 512, k = 0 is element 513. Both a
        // full chunk and one cut short by an exception go through it.
        const auto addSites = [&] {
            WindowlessSite::createRun(*mTable, {controls.data(), ready}, {instances.data(), ready},
                                      {extents.data(), ready}, false, {sites.data(), ready});
            for (std::size_t k = 0; k < ready; ++k) {
                const std::size_t index = std::size_t(first) + done + k;
                sites[k]->setIndex(std::int16_t(index));
                mIds[index] = sites[k]->id();
                if (sites[k]->dispatch())
                    made.push_back(sites[k]->dispatch());
            }
        };
        try {
            // ready goes up only once all three slots are filled, so if the factory throws on the
            // chunk's eleventh instance, ready is 10 and the handler adds exactly those ten.
            for (; ready < n; ++ready) {
                const WindowlessInstance instance = mFactory();
                if (!instance.control)
                    throw RuntimeError(ErrorKind::ObjectRequired, "Object required: no control was created for " +
                                                                      subscriptText(first + int(done + ready)));
                controls[ready] = instance.control;
                instances[ready] = instance.dispatch;
                // Only left and top are replaced; width and height stay those of element 0.
                if (!positions.empty()) {
                    extent.left = float(positions[done + ready].x());
                    extent.top = float(positions[done + ready].y());
                }
                extents[ready] = extent;
            }
        } catch (...) {
            // The elements before the one that failed are made, as loading them one by one makes them.
            addSites();
            throw;
        }
        addSites();
        done += n;
    }
    if (original.dispatch()) {
        // One column write when every element dispatches; otherwise each is copied as load copies it.
        if (made.size() == std::size_t(count))
            copyProperties(original.dispatch(), made);
        else
            for (int k = 0; k < count; ++k)
                if (com::IDispatch* to = (*this)(first + k).dispatch())
                    copyProperties(original.dispatch(), to);
    }
    extendRun();
}

// An entry is null where the control has no dispatch. If an element is not loaded, the entries
// before it have already been filled when the exception leaves.
void SiteArray::dispatches(int first, std::span<com::IDispatch*> into) const {
    for (std::size_t k = 0; k < into.size(); ++k)
        into[k] = (*this)(first + int(k)).dispatch();
}

template <class T, class PutChunk>
com::HResult SiteArray::putRunForAreas(int first, std::span<const T> values, PutChunk putChunk) const {
    // first is tested before the cast, so a negative index cannot wrap round. The run is required
    // because areasChanged gets only the first id of a chunk and the areas that follow from it.
    if (!mColumns || first < 1 || std::size_t(first) + values.size() > mRunEnd)
        return com::HResult::NotImplemented;
    const com::ComPtr<com::IAreaColumns> columns = mColumns.as<com::IAreaColumns>();
    if (!columns)
        return com::HResult::NotImplemented;
    // On the stack, so that the elements' pointers and their areas of a chunk stay in the cache.
    constexpr std::size_t kChunk = 512;
    std::array<com::IDispatch*, kChunk> instances;
    std::array<std::uint32_t, kChunk> areas;
    for (std::size_t done = 0; done < values.size(); done += kChunk) {
        const std::size_t n = std::min(kChunk, values.size() - done);
        const std::size_t element = std::size_t(first) + done;
        for (std::size_t k = 0; k < n; ++k)
            instances[k] = mTable->site(mIds[element + k])->dispatch();
        const com::HResult hr = putChunk(*columns, std::span<com::IDispatch* const>(instances.data(), n),
                                         values.subspan(done, n), std::span<std::uint32_t>(areas.data(), n));
        // With 1300 values the chunks hold 512, 512 and 276. If the second fails, the first is
        // written and its areas are reported, the second is marked here, and the third is not
        // tried.
        if (com::failed(hr)) {
            // Which were written is not told: every element of the chunk is asked again.
            for (std::size_t k = 0; k < n; ++k)
                mTable->lookChanged(mIds[element + k]);
            return hr;
        }
        mTable->areasChanged(mIds[element], {areas.data(), n}, columns->areaTable());
    }
    return com::HResult::Ok;
}

com::HResult SiteArray::putDoublesRun(com::DispId id, int first, std::span<const double> values,
                                      com::ExceptionInfo* error) const {
    return putRunForAreas(first, values,
                          [&](com::IAreaColumns& columns, auto instances, auto chunk, auto areas) {
                              return columns.putDoublesForAreas(id, instances, chunk, areas, error);
                          });
}

com::HResult SiteArray::putInt16sRun(com::DispId id, int first, std::span<const std::int16_t> values,
                                     com::ExceptionInfo* error) const {
    return putRunForAreas(first, values,
                          [&](com::IAreaColumns& columns, auto instances, auto chunk, auto areas) {
                              return columns.putInt16sForAreas(id, instances, chunk, areas, error);
                          });
}

WindowlessSite& SiteArray::makeElement(int index, const SiteExtent& extent) {
    const WindowlessInstance instance = mFactory();
    if (!instance.control)
        throw RuntimeError(ErrorKind::ObjectRequired,
                           "Object required: no control was created for " + subscriptText(index));
    WindowlessSite* site = WindowlessSite::create(*mTable, instance.control, instance.dispatch, extent);
    // The site holds its own references now.
    instance.control->release();
    if (instance.dispatch)
        instance.dispatch->release();
    site->setVisible(false);
    site->setIndex(std::int16_t(index));
    // Loading element 7 beside element 0 alone grows mIds to 8 entries, 1 to 6 being kNoSite; such
    // a gap keeps mRunEnd at 1 until element 1 is loaded.
    if (std::size_t(index) >= mIds.size())
        mIds.resize(std::size_t(index) + 1, kNoSite);
    mIds[std::size_t(index)] = site->id();
    return *site;
}

void SiteArray::reserve(int upperBound) {
    const std::size_t count = std::size_t(std::clamp(upperBound, 0, 32767)) + 1;
    mIds.reserve(count);
    // The table is asked only for the sites still to come: upperBound 9 with elements 0 to 3
    // loaded gives 10 - 4 = 6. Counting no further than count keeps the difference from going
    // below zero.
    std::size_t loaded = 0;
    for (std::size_t i = 0; i < std::min(count, mIds.size()); ++i)
        loaded += mIds[i] != kNoSite ? 1 : 0;
    mTable->reserve(count - loaded);
}

// Element 1 needs no predecessor, as element 0's id may be anywhere. Ids 4, 9, 10, 11, 20 take
// mRunEnd from 1 to 4, where 20 is not 11 + 1. It continues from the present mRunEnd, so whatever
// breaks the run must lower that first.
void SiteArray::extendRun() {
    while (mRunEnd < mIds.size() && mIds[mRunEnd] != kNoSite &&
           (mRunEnd == 1 || mIds[mRunEnd] == mIds[mRunEnd - 1] + 1))
        ++mRunEnd;
}

void SiteArray::setVisibleRun(int first, std::span<const std::uint8_t> visible) const {
    const std::size_t count = visible.size();
    if (count > 0 && first >= 1 && std::size_t(first) + count <= mRunEnd) {
        mTable->setRunVisible(mIds[std::size_t(first)], visible.data(), count);
        return;
    }
    // Counts the loaded elements before the first gap. With first 3, five flags and element 5 not
    // loaded, loaded is 2: elements 3 and 4 are set, then the lookup of element 5 at the end
    // throws. A negative first leaves loaded at 0 and throws there too.
    std::size_t loaded = 0;
    if (first >= 0 && std::size_t(first) < mIds.size()) {
        const std::size_t end = std::min(mIds.size(), std::size_t(first) + visible.size());
        loaded = std::size_t(std::find(mIds.begin() + first, mIds.begin() + std::ptrdiff_t(end), kNoSite) -
                             (mIds.begin() + first));
    }
    mTable->setVisible(mIds.data() + (loaded ? first : 0), visible.data(), loaded);
    if (loaded < visible.size())
        (*this)(first + int(loaded));
}

void SiteArray::moveBy(int first, int last, double dx, double dy) const {
    if (last < first)
        return;
    // mRunEnd is one past the run, so last may be at most mRunEnd - 1. A range that starts at
    // element 0 takes the loop below.
    if (first >= 1 && std::size_t(last) < mRunEnd) {
        mTable->moveRunBy(mIds[std::size_t(first)], std::size_t(last - first) + 1, dx, dy);
        return;
    }
    for (int i = first; i <= last; ++i) {
        WindowlessSite& site = (*this)(i);
        site.moveTo(float(double(site.left()) + dx), float(double(site.top()) + dy));
    }
}

void SiteArray::unload(int index) {
    // The lookup comes before the check for element 0, so an index that is not loaded is reported
    // as such.
    WindowlessSite& site = (*this)(index);
    ControlArrayRules::checkUnload(mName, index);
    // The entry is cleared and the run cut before the site is destroyed, so the array no longer
    // refers to it by then. Unloading element 2 from a run ending at 4 leaves mRunEnd at 2, with
    // element 1 still in it.
    mIds[std::size_t(index)] = kNoSite;
    mRunEnd = std::min(mRunEnd, std::size_t(index));
    // Trailing gaps are dropped so that upperBound is again the highest loaded index; element 0's
    // entry stays.
    while (mIds.size() > 1 && mIds.back() == kNoSite)
        mIds.pop_back();
    site.destroy();
}

const std::vector<const com::MemberInfo*>& SiteArray::copiedProperties(const com::TypeInfo& type) {
    // The list is kept for one type, told by its address, and points into that type's members, so
    // the type has to outlive its use here.
    if (&type != mCopiedType) {
        mCopied.clear();
        for (const com::MemberInfo& getter : type.members) {
            // A getter with parameters has no single value to copy, and one without a put of the
            // same id could not be written.
            if (getter.kind != com::MemberKind::PropertyGet || !getter.params.empty())
                continue;
            if (std::any_of(type.members.begin(), type.members.end(), [&](const com::MemberInfo& m) {
                    return m.kind == com::MemberKind::PropertyPut && m.id == getter.id;
                }))
                mCopied.push_back(&getter);
        }
        mCopiedType = &type;
    }
    return mCopied;
}

void SiteArray::throwNotCopied(const com::MemberInfo& property, const std::string& why) const {
    throw RuntimeError(ErrorKind::InvalidProcedureCall, "Cannot copy property " + property.name + " of " +
                                                            mName + "(0) to a new element: " + why);
}

void SiteArray::copyProperties(com::IDispatch* from, com::IDispatch* to) {
    const com::TypeInfo* type = from->typeInfo();
    if (!type)
        return;
    for (const com::MemberInfo* getter : copiedProperties(*type)) {
        std::array<com::DispArg, 1> value{};
        com::ExceptionInfo error;
        // The put runs only if the get succeeded, so error describes whichever of the two failed.
        // The first failure ends the copying, with the properties before it already written.
        if (com::failed(
                from->invoke(getter->id, com::InvokeKind::PropertyGet, {}, &value[0].value, &error)) ||
            com::failed(to->invoke(getter->id, com::InvokeKind::PropertyPut, value, nullptr, &error)))
            throwNotCopied(*getter, error.description);
    }
}

void SiteArray::copyProperties(com::IDispatch* from, std::span<com::IDispatch* const> to) {
    const com::TypeInfo* type = from->typeInfo();
    if (!type)
        return;
    for (const com::MemberInfo* getter : copiedProperties(*type)) {
        platform::Variant value;
        com::ExceptionInfo error;
        if (com::failed(from->invoke(getter->id, com::InvokeKind::PropertyGet, {}, &value, &error)))
            throwNotCopied(*getter, error.description);
        // One call for all elements. A failure here is not reported yet: the loop below decides,
        // and if each single put succeeds the property counts as copied.
        if (mColumns && com::succeeded(mColumns->putSame(getter->id, to, value, &error)))
            continue;
        // Refused, or an element of another class: each put on its own says which and why. The puts
        // already made are made again with the same value, which changes nothing.
        std::array<com::DispArg, 1> arg{};
        for (com::IDispatch* element : to) {
            // Argument and error are set afresh for each element, so every put gets the value read
            // from element 0 and a message belongs to the element that failed.
            arg[0] = {value, false};
            error = {};
            if (com::failed(element->invoke(getter->id, com::InvokeKind::PropertyPut, arg, nullptr, &error)))
                throwNotCopied(*getter, error.description);
        }
    }
}

} // namespace platform::controls
