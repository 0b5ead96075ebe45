#include "FakePluginFixture.h"
#include "hostsim/ThreadCpuClock.h"

#include <cstring>

TEST_F(FakePluginTest, MemoKeptByThePluginShowsAsLeak) {
    SelectedRebar();
    host.InvokeMenu(100, 1); // reads the memo and keeps it
    EXPECT_EQ(host.LiveMemos(), 1);
    EXPECT_GT(host.LiveHandles(), 1); // params handle plus the array values
    EXPECT_NE(host.LeakReport().find("live memo"), std::string::npos);
    EXPECT_NE(host.UnloadPlugin(), "");
}

TEST_F(FakePluginTest, MemoGivenBackLeavesNothing) {
    SelectedRebar();
    host.InvokeMenu(100, 2);
    EXPECT_EQ(host.LiveMemos(), 0);
    EXPECT_EQ(host.LiveHandles(), 0);
    EXPECT_EQ(host.UnloadPlugin(), "");
}

TEST_F(FakePluginTest, HandleKeptByThePluginShowsAsLeak) {
    host.InvokeMenu(100, 9);
    EXPECT_EQ(host.LiveHandles(), 1);
    EXPECT_EQ(host.LiveMemos(), 0);
    EXPECT_NE(host.LeakReport().find("from NewHandle"), std::string::npos);
}

TEST_F(FakePluginTest, ForeignAndDoubleDisposalsAreRefusedAndNoted) {
    const HostNamedServices& t = host.Table();
    char* block = nullptr;
    EXPECT_EQ(t.DisposeHandle(&block), APIERR_BADID);
    GSHandle h = t.NewHandle(8);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(t.DisposeHandle(h), NoError);
    EXPECT_EQ(t.DisposeHandle(h), APIERR_BADID);
    EXPECT_EQ(t.HandleSize(h), 0);
    EXPECT_EQ(t.DisposeHandle(nullptr), NoError);
    EXPECT_EQ(host.journal().misuse.size(), 3u);
}

TEST_F(FakePluginTest, ResizeKeepsContentsAndZeroFills) {
    const HostNamedServices& t = host.Table();
    GSHandle h = t.NewHandle(2);
    (*h)[0] = 'a';
    (*h)[1] = 'b';
    ASSERT_EQ(t.ResizeHandle(h, 6), NoError);
    EXPECT_EQ(t.HandleSize(h), 6);
    EXPECT_EQ(std::memcmp(*h, "ab\0\0\0\0", 6), 0);
    EXPECT_EQ(t.ResizeHandle(h, -1), APIERR_MEMFULL);
    t.DisposeHandle(h);
    EXPECT_EQ(host.LiveHandles(), 0);
}

TEST_F(FakePluginTest, SelectionHandlesAreAccounted) {
    SelectedRebar();
    const HostNamedServices& t = host.Table();
    API_SelectionInfo info{};
    GSHandle neigs = nullptr;
    ASSERT_EQ(t.GetSelection(host.Token(), &info, &neigs, true, true), NoError);
    EXPECT_EQ(info.sel_nElem, 1);
    EXPECT_NE(info.typeID, 0);
    EXPECT_EQ(host.LiveHandles(), 2);
    t.DisposeHandle(info.marquee);
    t.DisposeHandle(neigs);
    EXPECT_EQ(host.LiveHandles(), 0);

    host.project().Select({});
    EXPECT_EQ(t.GetSelection(host.Token(), &info, &neigs, true, true), APIERR_NOSEL);
    EXPECT_EQ(info.typeID, 0);
    EXPECT_EQ(neigs, nullptr);
    EXPECT_EQ(host.LiveHandles(), 0);
}

namespace {

// A command body that spends CPU in the plug-in, then about as much in
// services (growing a handle zero-fills the new part).
struct BusyBody {
    const HostNamedServices* t;
    volatile double sink = 0;
};

constexpr int64_t kBusyNanos = 20000000;

GSErrCode SpendCpuThenAsk(void* data) {
    auto* d = static_cast<BusyBody*>(data);
    int64_t until = hostsim::ThreadCpuNanos() + kBusyNanos;
    while (hostsim::ThreadCpuNanos() < until)
        d->sink = d->sink + 1;
    until = hostsim::ThreadCpuNanos() + kBusyNanos;
    while (hostsim::ThreadCpuNanos() < until) {
        GSHandle h = d->t->NewHandle(1);
        if (h == nullptr || d->t->ResizeHandle(h, 1 << 22) != NoError)
            return APIERR_MEMFULL;
        d->t->DisposeHandle(h);
    }
    return NoError;
}

} // namespace

// The thread is sampled only when asked; the time the host spends calling
// back into the plug-in is the plug-in's, and services called from there are
// the host's.
TEST_F(FakePluginTest, ServiceCpuTimeLeavesOutCallbacksIntoThePlugin) {
    const HostNamedServices& t = host.Table();
    BusyBody body{&t};
    ASSERT_EQ(t.UndoableCommand(host.Token(), u"idle", &SpendCpuThenAsk, &body), NoError);
    EXPECT_EQ(host.SampledCpu().All(), 0);

    host.SampleCpu(true);
    ASSERT_EQ(t.UndoableCommand(host.Token(), u"busy", &SpendCpuThenAsk, &body), NoError);
    host.SampleCpu(false);
    const hostsim::CpuSamples sampled = host.SampledCpu();
    // Some 80 samples on each side at the sampler's rate; each side's share
    // is about a half.
    EXPECT_GT(sampled.All(), 20);
    EXPECT_GT(sampled.plugin, sampled.All() / 5);
    EXPECT_GT(sampled.host, sampled.All() / 5);

    ASSERT_EQ(t.UndoableCommand(host.Token(), u"idle", &SpendCpuThenAsk, &body), NoError);
    EXPECT_EQ(host.SampledCpu().All(), sampled.All());
}

// The services' wall time is measured only while asked: the clock is not read
// on every call otherwise.
TEST_F(FakePluginTest, ServiceTimeIsMeasuredOnlyWhileAsked) {
    const HostNamedServices& t = host.Table();
    BusyBody body{&t};
    ASSERT_EQ(t.UndoableCommand(host.Token(), u"untimed", &SpendCpuThenAsk, &body), NoError);
    EXPECT_GT(host.ServiceCalls(), 0);
    EXPECT_EQ(host.ServiceNanos(), 0);

    host.TimeServices(true);
    ASSERT_EQ(t.UndoableCommand(host.Token(), u"timed", &SpendCpuThenAsk, &body), NoError);
    host.TimeServices(false);
    const int64_t timed = host.ServiceNanos();
    // The services' half of the body took 20 ms of CPU time at least; the
    // steady clock and the CPU clock tick apart, so only half is asked.
    EXPECT_GT(timed, kBusyNanos / 2);

    ASSERT_EQ(t.UndoableCommand(host.Token(), u"untimed", &SpendCpuThenAsk, &body), NoError);
    EXPECT_EQ(host.ServiceNanos(), timed);
}
