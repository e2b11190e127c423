// The tests on real data no one here wrote (NOAA cells, NMEA logs, tide extremes in
// ../shared/data beside the repository) skip when it is missing, saying what is missing.
// ZEV_REQUIRE_DATA=1 (set by CI) makes that a failure, so that a run without the data can never
// pass as a whole one.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace zev_testing {

inline bool SharedDataRequired() {
    const char* required = std::getenv("ZEV_REQUIRE_DATA");
    return required && std::strcmp(required, "1") == 0;
}

} // namespace zev_testing

// Used as GTEST_SKIP() is: ZEV_SHARED_DATA_ABSENT() << "what is missing";
#define ZEV_SHARED_DATA_ABSENT()                                                                                 \
    return ::testing::internal::AssertHelper(::zev_testing::SharedDataRequired()                                 \
                                                 ? ::testing::TestPartResult::kFatalFailure                       \
                                                 : ::testing::TestPartResult::kSkip,                              \
                                             __FILE__, __LINE__,                                                  \
                                             ::zev_testing::SharedDataRequired()                                  \
                                                 ? "ZEV_REQUIRE_DATA=1 and the real data is missing"              \
                                                 : "")                                                            \
        = ::testing::Message()
