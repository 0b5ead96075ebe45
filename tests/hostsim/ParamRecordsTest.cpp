// A memo's parameter records: the bytes of a made handle against records
// cleared whole and then filled, and the read-back of written records against
// decoding every record and sharing those bit for bit the same; random lists
// and random damage with fixed seeds.
#include "ParamRecords.h"
#include "Internals.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using hostsim::Param;
using hostsim::ParamKind;
using hostsim::ParamList;

// Tests the building and reading of parameter-record handles against seeded random lists.
// RandomText, RandomParam and RandomList produce up to five parameters of four kinds, with long
// names, signed zeros, huge values, empty arrays, and texts containing zero and non-ASCII units.
// The first test compares each record of a MakeParamsHandle handle byte for byte with one cleared
// whole and then filled. The second damages random records and requires ReadParamsHandle to give
// the same outcome as decoding every record and then calling ShareIfEqual: same refusal reason, or
// same values and the same shared records.
std::u16string RandomText(std::mt19937& rng, std::size_t most) {
    const char16_t units[] = {u'a', u'B', u'7', u' ', 0xe9, 0x4e2d, 0xd83d, 0};
    std::u16string t;
    const std::size_t n = rng() % (most + 1);
    for (std::size_t i = 0; i < n; ++i)
        t.push_back(units[rng() % (rng() % 8 == 0 ? 8 : 7)]); // a zero now and then
    return t;
}

Param RandomParam(std::mt19937& rng, int k) {
    // One name in four gets 31 extra characters, exercising truncation at API_NameLen - 1.
    const std::string name = "p" + std::to_string(k) + std::string(rng() % 4 == 0 ? 31 : 0, 'x');
    const double values[] = {0.0, -0.0, 1.0, 3.0, 0.1, -2.5e-7, 1e300};
    Param p;
    switch (rng() % 4) {
    case 0:
        p = Param::Number(name, values[rng() % 7], rng() % 2 ? APIParT_RealNum : APIParT_Integer);
        break;
    case 1:
        p = Param::Text(name, "");
        // One text in five may run to 300 units, exercising truncation at API_UAddParStrLen - 1.
        p.text = RandomText(rng, rng() % 5 == 0 ? 300 : 8);
        break;
    case 2: {
        // rows runs 0..2 and cols 0..3, so arrays with zero cells occur.
        const int32_t rows = static_cast<int32_t>(rng() % 3),
                      cols = static_cast<int32_t>(rng() % 4);
        std::vector<double> cells;
        for (int32_t i = 0; i < rows * cols; ++i)
            cells.push_back(values[rng() % 7]);
        p = Param::Numbers(name, rows, cols, cells);
        break;
    }
    default: {
        const int32_t rows = static_cast<int32_t>(rng() % 3),
                      cols = static_cast<int32_t>(rng() % 3);
        p = Param::Texts(name, rows, cols, std::vector<std::string>(rows * cols));
        for (auto& t : p.texts)
            t = RandomText(rng, 4);
        break;
    }
    }
    return p;
}

ParamList RandomList(std::mt19937& rng) {
    ParamList list;
    const int n = static_cast<int>(rng() % 6);
    for (int k = 0; k < n; ++k)
        list.push_back(RandomParam(rng, k));
    return list;
}

// The record as it was made before: cleared whole, then its fields set.
API_AddParType ClearedThenFilled(const Param& p, std::size_t i, GSHandle array) {
    API_AddParType rec;
    // Clearing the whole record zeroes padding and unused union bytes, which is what lets memcmp
    // compare whole records.
    std::memset(&rec, 0, sizeof rec);
    rec.typeID = p.type;
    // Record indices are 1-based: the first parameter gets index 1.
    rec.index = static_cast<int16_t>(i + 1);
    // strnlen caps the copy at API_NameLen - 1 bytes, so the cleared last byte stays a terminator.
    std::memcpy(rec.name, p.name.c_str(), ::strnlen(p.name.c_str(), API_NameLen - 1));
    if (p.kind == ParamKind::Number) {
        rec.value.real = p.number;
    } else if (p.kind == ParamKind::Text) {
        const std::u16string t = p.text.substr(0, API_UAddParStrLen - 1);
        std::copy(t.begin(), t.end(), rec.value.uStr);
    } else {
        rec.typeMod = API_ParArray;
        rec.dim1 = p.rows;
        rec.dim2 = p.cols;
        // The array handle's address cannot be predicted, so it is taken from the made record.
        rec.value.array = array;
    }
    return rec;
}

TEST(ParamRecords, MadeRecordsReadAsClearedThenFilled) {
    for (unsigned seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        hostsim::HostInternals in;
        const ParamList list = RandomList(rng);
        GSHandle h = hostsim::MakeParamsHandle(in, list, 7);
        ASSERT_NE(h, nullptr);
        // The memo number 7 given to MakeParamsHandle must tag the records handle and every array
        // handle.
        EXPECT_EQ(in.handles.MemoOf(h), 7);
        const auto* records = reinterpret_cast<const API_AddParType*>(*h);
        for (std::size_t i = 0; i < list.size(); ++i) {
            const GSHandle array =
                records[i].typeMod == API_ParArray ? records[i].value.array : nullptr;
            if (array != nullptr) {
                EXPECT_EQ(in.handles.MemoOf(array), 7);
            }
            const API_AddParType want = ClearedThenFilled(list[i], i, array);
            EXPECT_EQ(std::memcmp(&records[i], &want, sizeof want), 0) << list[i].name;
        }
        hostsim::DisposeParamsHandle(in, h);
        // DisposeParamsHandle frees the array handles too, so nothing stays live.
        EXPECT_EQ(in.handles.Live(), 0);
    }
}

// Damage one record may come back with: each keeps the record readable or
// not, equal to the one it replaces or not.
void Damage(std::mt19937& rng, API_AddParType& rec, hostsim::HandleTable& handles) {
    const bool array = rec.typeMod == API_ParArray;
    switch (rng() % 9) {
    case 0:
        rec.name[rng() % 4] ^= 1;
        break;
    case 1:
        rec.typeID = rec.typeID == APIParT_CString ? APIParT_RealNum : APIParT_CString;
        break;
    case 2:
        rec.typeMod = static_cast<int16_t>(rng() % 3);
        break;
    case 3:
        if (array)
            rec.dim1 += rng() % 2 ? 1 : -1;
        else
            reinterpret_cast<unsigned char*>(&rec.value)[rng() % 16] ^= 0x80;
        break;
    case 4:
        if (array)
            rec.dim2 = -rec.dim2 - 1;
        else
            rec.value.real = -rec.value.real;
        break;
    case 5:
        if (array && handles.Size(rec.value.array) > 0)
            (*rec.value.array)[rng() % handles.Size(rec.value.array)] ^= 1;
        break;
    case 6:
        if (array && handles.Size(rec.value.array) > 0)
            (*rec.value.array)[rng() % handles.Size(rec.value.array)] = 0;
        break;
    case 7:
        if (array && rng() % 2)
            rec.value.array = nullptr;
        else if (array)
            handles.Resize(rec.value.array, handles.Size(rec.value.array) / 2);
        break;
    default:
        break; // written back as it was
    }
}

// What reading back did before: every record decoded, then shared with the
// one it replaces when the two are bit for bit one value.
struct Reading {
    bool ok = false;
    std::string why;
    ParamList list;
};

Reading DecodeThenShare(const hostsim::HandleTable& handles, GSHandle h, const ParamList& before) {
    Reading r;
    // Decoding into an empty list shares nothing, so every sharing decision below comes from
    // ShareIfEqual alone.
    r.ok = hostsim::ReadParamsHandle(handles, h, &r.list, &r.why); // from nothing: no sharing
    if (r.ok)
        for (std::size_t i = 0; i < r.list.size() && i < before.size(); ++i)
            r.list.ShareIfEqual(i, before, i);
    return r;
}

TEST(ParamRecords, ReadBackSharesExactlyTheRecordsWrittenBackUnchanged) {
    int shared = 0, copied = 0, refused = 0;
    for (unsigned seed = 1; seed <= 600; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        hostsim::HostInternals in;
        const ParamList before = RandomList(rng);
        GSHandle h = hostsim::MakeParamsHandle(in, before, 3);
        ASSERT_NE(h, nullptr);
        auto* records = reinterpret_cast<API_AddParType*>(*h);
        // Array handles are remembered before damage, because damage may null them; they are
        // disposed one by one at the end of the seed.
        std::vector<GSHandle> arrays;
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (records[i].typeMod == API_ParArray)
                arrays.push_back(records[i].value.array);
            if (rng() % 3 == 0)
                Damage(rng, records[i], in.handles);
        }
        const Reading want = DecodeThenShare(in.handles, h, before);
        // got starts as a copy of before, so the read can keep unchanged records shared with it.
        ParamList got = before;
        const ParamList& read = got; // reading a record never unshares it
        std::string why;
        const bool ok = hostsim::ReadParamsHandle(in.handles, h, &got, &why);
        ASSERT_EQ(ok, want.ok);
        if (!ok) {
            EXPECT_EQ(why, want.why);
            // A refused read must leave got exactly as it was.
            EXPECT_TRUE(read == before); // left as it was
            ++refused;
        } else {
            ASSERT_EQ(got.size(), want.list.size());
            for (std::size_t i = 0; i < got.size(); ++i) {
                EXPECT_TRUE(ParamList::Identical(read[i], want.list[i])) << i;
                const bool wantShared = i < before.size() && want.list.Shares(i, before, i);
                // Sharing must match exactly: no record written back unchanged may be copied, and
                // no changed record may be shared.
                EXPECT_EQ(i < before.size() && got.Shares(i, before, i), wantShared) << i;
                ++(wantShared ? shared : copied);
            }
        }
        for (GSHandle a : arrays)
            in.handles.Dispose(a);
        in.handles.Dispose(h);
    }
    // Every way was taken.
    EXPECT_GT(shared, 100);
    EXPECT_GT(copied, 100);
    EXPECT_GT(refused, 20);
}

} // namespace
