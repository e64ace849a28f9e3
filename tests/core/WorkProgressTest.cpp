#include "core/WorkProgress.h"

#include <gtest/gtest.h>

namespace velkar {
namespace {

TEST(WorkProgressTest, ReportsReachTheWorkOfTheirThreadOnly)
{
    ReportRows(3, 4);  // nobody watches: nothing happens
    TWorkProgress progress;
    {
        const TWorkScope scope(&progress);
        EXPECT_EQ(CurrentWork(), &progress);
        ReportRows(1, 4);
        EXPECT_DOUBLE_EQ(progress.Fraction(), 0.25);
        ReportRows(0, 4);  // a later loop starting again does not take the bar back
        EXPECT_DOUBLE_EQ(progress.Fraction(), 0.25);
        ReportRows(5, 0);  // a loop of no rows tells nothing
        EXPECT_DOUBLE_EQ(progress.Fraction(), 0.25);
    }
    EXPECT_EQ(CurrentWork(), nullptr);
    ReportRows(4, 4);
    EXPECT_DOUBLE_EQ(progress.Fraction(), 0.25);
}

TEST(WorkProgressTest, StagesShareTheBarAndNest)
{
    TWorkProgress progress;
    const TWorkScope scope(&progress);
    {
        const TWorkStage first(0.0, 0.5);
        ReportRows(1, 2);
        EXPECT_DOUBLE_EQ(progress.Fraction(), 0.25);
        {
            const TWorkStage inner(0.5, 1.0);  // the second half of the first half
            ReportRows(0, 1);
            EXPECT_DOUBLE_EQ(progress.Fraction(), 0.25);
        }
        // An ended stage counts as done.
        EXPECT_DOUBLE_EQ(progress.Fraction(), 0.5);
    }
    {
        const TWorkStage second(0.5, 1.0);
        ReportRows(1, 4);
        EXPECT_DOUBLE_EQ(progress.Fraction(), 0.625);
    }
    EXPECT_DOUBLE_EQ(progress.Fraction(), 1.0);
}

TEST(WorkProgressTest, ACancelEndsTheWorkAtItsNextReport)
{
    TWorkProgress progress;
    const TWorkScope scope(&progress);
    EXPECT_NO_THROW(ReportRows(0, 10));
    EXPECT_NO_THROW(ThrowIfCancelled());
    progress.Cancel();
    EXPECT_TRUE(progress.Cancelled());
    EXPECT_THROW(ReportRows(1, 10), EWorkCancelled);
    EXPECT_THROW(ThrowIfCancelled(), EWorkCancelled);
    EXPECT_THROW(ReportRows(1, 0), EWorkCancelled);
}

TEST(WorkProgressTest, ScopesNestAndRestoreTheOuterWork)
{
    TWorkProgress outer, inner;
    const TWorkScope outerScope(&outer);
    {
        const TWorkStage stage(0.0, 0.5);
        const TWorkScope innerScope(&inner);
        ReportRows(1, 2);  // the inner work's own bar, whole
        EXPECT_DOUBLE_EQ(inner.Fraction(), 0.5);
    }
    EXPECT_EQ(CurrentWork(), &outer);
    EXPECT_DOUBLE_EQ(outer.Fraction(), 0.5);
    ReportRows(3, 4);
    EXPECT_DOUBLE_EQ(outer.Fraction(), 0.75);
}

}  // namespace
}  // namespace velkar
