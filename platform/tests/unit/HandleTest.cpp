// The move-only owners of the engine's objects, on a counting stand-in for the engine's
// interfaces: each object ended exactly once, nothing ended by an owner moved from.
// Under the address sanitizer a second end would also be a use after free.
#include "platform/firebird/Handle.h"

#include <utility>

#include <gtest/gtest.h>

namespace {

struct Counts {
    int released = 0;
    int disposed = 0;
};

// Frees itself when ended, as the engine's objects do.
class FakeObject {
public:
    explicit FakeObject(Counts& c) : m_counts(c) {}
    void release()
    {
        ++m_counts.released;
        delete this;
    }
    void dispose()
    {
        ++m_counts.disposed;
        delete this;
    }
    int value() const { return 7; }

private:
    Counts& m_counts;
};

using Released = fb::detail::Released<FakeObject>;
using Disposed = fb::detail::Disposed<FakeObject>;

TEST(HandleTest, EachOwnerEndsItsObjectOnceByItsOwnCall)
{
    Counts c;
    {
        Released r(new FakeObject(c));
        Disposed d(new FakeObject(c));
        EXPECT_EQ(r->value(), 7);
        EXPECT_TRUE(r && d);
    }
    EXPECT_EQ(c.released, 1);
    EXPECT_EQ(c.disposed, 1);
}

TEST(HandleTest, AnOwnerMovedFromEndsNothing)
{
    Counts c;
    {
        Released a(new FakeObject(c));
        FakeObject* p = a.get();
        Released b(std::move(a));
        EXPECT_FALSE(a); // NOLINT(bugprone-use-after-move): the moved-from state is the point
        EXPECT_EQ(b.get(), p);
        Released d;
        d = std::move(b);
        EXPECT_FALSE(b); // NOLINT(bugprone-use-after-move)
        EXPECT_EQ(d.get(), p);
        a.reset();
        b.reset();
        EXPECT_EQ(c.released, 0);
    }
    EXPECT_EQ(c.released, 1);
}

TEST(HandleTest, MoveAssignmentEndsTheObjectItReplaces)
{
    Counts c;
    Disposed a(new FakeObject(c));
    Disposed b(new FakeObject(c));
    a = std::move(b);
    EXPECT_EQ(c.disposed, 1);
    Disposed& same = a;
    a = std::move(same); // a self-move keeps the object
    EXPECT_TRUE(a);
    a.reset();
    EXPECT_EQ(c.disposed, 2);
    a.reset();
    EXPECT_EQ(c.disposed, 2);
}

TEST(HandleTest, ResetEndsTheOldObjectAndTakeGivesOneUpUnended)
{
    Counts c;
    Released r(new FakeObject(c));
    r.reset(new FakeObject(c));
    EXPECT_EQ(c.released, 1);
    FakeObject* consumed = r.take(); // as after a call that ends the object itself
    EXPECT_FALSE(r);
    r.reset();
    EXPECT_EQ(c.released, 1);
    consumed->release();
    EXPECT_EQ(c.released, 2);
}

} // namespace
