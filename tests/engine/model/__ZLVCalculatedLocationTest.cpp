/*
 * Checks the calculated location record: what each constructor fills in, how it prints, when two
 * records are equal and how it is stored. Compile-time checks come first and hold the constructor
 * to its argument order. A record is stamped with the current time when it is made, and that stamp
 * counts in equality, so tests that compare records put a manual clock in place before making
 * them. The stored form is compared with bytes put together field by field, then read back
 * directly and through a pointer to the base class, and finally damaged in several ways.
 */
#include "engine/model/__ZLVCalculatedLocation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <sstream>
#include <type_traits>

#include "RecordBytes.h"
#include "engine/core/ZLVSerialization.h"
#include "engine/core/ZLVTextFormatting.h"
#include "engine/input/__ZLVGpsLocation.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"

namespace {

using Accuracy = __ZLVCalculatedLocation::Accuracy;
using Heading = __ZLVCalculatedLocation::Heading;
using HeadingAccuracy = __ZLVCalculatedLocation::HeadingAccuracy;
using Type = __ZLVCalculatedLocationType;
using State = __ZLVCalculatedLocationState;
using Class = __ZLVHeadingAccuracyClass;

// The full constructor takes its arguments in one order only: swapped numbers, plain numbers for the
// enumerations or brace-initialised numbers do not compile.
static_assert(std::is_constructible_v<__ZLVCalculatedLocation, __ZLVLocation, Type, State, Accuracy, Heading,
                                      HeadingAccuracy, Class>);
static_assert(!std::is_constructible_v<__ZLVCalculatedLocation, __ZLVLocation, Type, State, Heading, Accuracy,
                                       HeadingAccuracy, Class>);
static_assert(!std::is_constructible_v<__ZLVCalculatedLocation, __ZLVLocation, Type, State, Accuracy,
                                       HeadingAccuracy, Heading, Class>);
static_assert(!std::is_constructible_v<__ZLVCalculatedLocation, __ZLVLocation, State, Type, Accuracy, Heading,
                                       HeadingAccuracy, Class>);
// Even with every number in its right place, bare integers and doubles are refused, so a caller
// has to name what each one means.
static_assert(
    !std::is_constructible_v<__ZLVCalculatedLocation, __ZLVLocation, int, int, double, double, double, int>);
// The wrappers can only be made explicitly. With an implicit conversion from double, a bare number
// would fit all three of them and the order checks above would protect nothing.
static_assert(!std::is_convertible_v<double, Accuracy> && !std::is_convertible_v<double, Heading> &&
              !std::is_convertible_v<double, HeadingAccuracy>);

// The second argument is the level. The equality test builds the same location with 3 in its
// place.
const __ZLVLocation kIndoor(__ZLVGeoPoint(46.05, 14.5), 2, 12, 3);

// The timestamp is taken on each call, so two results are equal only if the clock did not move in
// between.
__ZLVCalculatedLocation indoor() {
    return {kIndoor,       Type::Indoor,           State::Active, Accuracy(3.5),
            Heading(0.25), HeadingAccuracy(0.125), Class::High};
}

TEST(CalculatedLocationTest, ConstructorsAndTheirDefaults) {
    // The clock has to be in place before the first record is made. It stands still unless
    // advanced, which lets one value of now serve for all the records in the table.
    ManualClock clock;
    const __ZLVTime::TimePoint now = __ZLVTime::now();
    const double unset = -999999.0;
    struct Case {
        const char* name;
        __ZLVCalculatedLocation record;
        __ZLVLocation location;
        Type type;
        State state;
        double accuracy;
        double heading;
        double headingAccuracy;
    };
    const __ZLVGeoPoint point(46.05, 14.5);
    // The fix is deliberately older than the record. If a constructor copied the time of the fix,
    // the timestamp check in the loop would fail.
    const __ZLVTime::TimePoint fixTime = now - __ZLVTime::Duration(5'000'000);
    // A record made from a fix is Outdoor, has a heading accuracy of a quarter turn, and is Active
    // only if the fix is usable. Accuracy 8 at latitude 46.05 gives Active; without an accuracy,
    // or at latitude 91, it is Lost. The values of a bad fix are still copied: latitude 91 and
    // accuracy 8 both stay in the record. The heading is kept as given, even when negative.
    const Case cases[] = {
        {"default", __ZLVCalculatedLocation(), __ZLVLocation(), Type::Unknown, State::Unknown, unset, unset,
         unset},
        {"full", indoor(), kIndoor, Type::Indoor, State::Active, 3.5, 0.25, 0.125},
        {"point", __ZLVCalculatedLocation(point), __ZLVLocation(point), Type::Outdoor, State::Unknown, unset,
         unset, unset},
        {"valid fix", __ZLVCalculatedLocation(__ZLVGpsLocation(fixTime, 46.05, 14.5, 8), Heading(1)),
         __ZLVLocation(point), Type::Outdoor, State::Active, 8, 1, std::numbers::pi / 2},
        {"fix without accuracy",
         __ZLVCalculatedLocation(__ZLVGpsLocation(fixTime, 46.05, 14.5, unset), Heading(1)),
         __ZLVLocation(point), Type::Outdoor, State::Lost, unset, 1, std::numbers::pi / 2},
        {"fix out of range", __ZLVCalculatedLocation(__ZLVGpsLocation(fixTime, 91, 14.5, 8), Heading(-1)),
         __ZLVLocation(91, 14.5), Type::Outdoor, State::Lost, 8, -1, std::numbers::pi / 2},
        {"default fix", __ZLVCalculatedLocation(__ZLVGpsLocation(), Heading(0)), __ZLVLocation(),
         Type::Outdoor, State::Lost, unset, 0, std::numbers::pi / 2},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.record.getLocation() == c.location) << c.name;
        EXPECT_EQ(c.record.getLevelIndex(), c.location.getLevelIndex()) << c.name;
        EXPECT_EQ(c.record.getType(), c.type) << c.name;
        EXPECT_EQ(c.record.getState(), c.state) << c.name;
        EXPECT_EQ(c.record.getAccuracy(), c.accuracy) << c.name;
        EXPECT_EQ(c.record.getHeading(), c.heading) << c.name;
        EXPECT_EQ(c.record.getHeadingAccuracy(), c.headingAccuracy) << c.name;
        // Only the full constructor is given a class; records from the other constructors start as
        // Low. Making a std::string of one side compares the text and not the two pointers.
        EXPECT_EQ(c.record.getHeadingAccuracyClass(),
                  c.name == std::string("full") ? Class::High : Class::Low)
            << c.name;
        // The time the record is made, never the fix's own time.
        EXPECT_EQ(c.record.getTimestamp(), now) << c.name;
        EXPECT_EQ(c.record.getSerializedType(), __ZLVSerializedType::CalculatedLocation) << c.name;
    }
}

TEST(CalculatedLocationTest, TextForm) {
    ManualClock clock;
    const std::string time = ZLV::timePointToString(__ZLVTime::now());
    const __ZLVCalculatedLocation unset;
    // Unset numbers print as -999999 and not as a word. The location's own text follows after two
    // spaces and a slash, so the expected text asks the location for it and does not spell it out.
    EXPECT_EQ(unset.toString(), "{__ZLVCalculatedLocation: timestamp=" + time +
                                    ", type=Unknown, state=Unknown, heading=-999999, accuracy=-999999, "
                                    "headingAccuracy=-999999, headingAccuracyClass=Low,  / " +
                                    __ZLVLocation().toString() + "}");
    EXPECT_EQ(indoor().toString(), "{__ZLVCalculatedLocation: timestamp=" + time +
                                       ", type=Indoor, state=Active, heading=0.25, accuracy=3.5, "
                                       "headingAccuracy=0.125, headingAccuracyClass=High,  / " +
                                       kIndoor.toString() + "}");

    struct Case {
        int type;
        int state;
        int headingAccuracyClass;
        const char* texts; // type, state, class as printed
    };
    // The numbers are those kept in the stored form, so their meaning must not move. Zero means
    // Unknown for the type but Lost for the state, where Unknown is 3. Numbers that belong to no
    // name, such as type 7, state 4 or -1, print as N/A.
    const Case cases[] = {
        {0, 0, 0, "type=Unknown, state=Lost, "},      {1, 1, 1, "type=Outdoor, state=Faded, "},
        {2, 2, 0, "type=Transition, state=Active, "}, {3, 3, 1, "type=Indoor, state=Unknown, "},
        {7, 4, 2, "type=N/A, state=N/A, "},           {-1, -1, -1, "type=N/A, state=N/A, "},
    };
    for (const Case& c : cases) {
        // The casts allow numbers outside the named values, as might come from stored data. The
        // constructor keeps them as they are and it is left to the text form to cope with them.
        const __ZLVCalculatedLocation record(kIndoor, static_cast<Type>(c.type), static_cast<State>(c.state),
                                             Accuracy(1), Heading(1), HeadingAccuracy(1),
                                             static_cast<Class>(c.headingAccuracyClass));
        const std::string text = record.toString();
        EXPECT_NE(text.find(c.texts), std::string::npos) << text;
        const char* classText = c.headingAccuracyClass == 0   ? "headingAccuracyClass=Low,"
                                : c.headingAccuracyClass == 1 ? "headingAccuracyClass=High,"
                                                              : "headingAccuracyClass=N/A,";
        EXPECT_NE(text.find(classText), std::string::npos) << text;
    }
}

TEST(CalculatedLocationTest, Equality) {
    ManualClock clock;
    const __ZLVCalculatedLocation first = indoor();
    EXPECT_TRUE(first == indoor());
    clock.advance(1);
    EXPECT_FALSE(first == indoor()) << "made a microsecond later";

    __ZLVCalculatedLocation later = indoor();
    // With the stamps made equal, the two records match again, so the changes that follow are the
    // only differences.
    later.setTimestamp(first.getTimestamp());
    EXPECT_TRUE(first == later);
    later.setHeading(0.5);
    EXPECT_FALSE(first == later);
    later.setHeading(first.getHeading());
    // The heading goes back to its old value first, so that the NaN alone decides. Comparing the
    // record with itself also shows that equality takes no shortcut for the same object.
    later.setHeadingAccuracy(std::numeric_limits<double>::quiet_NaN());
    EXPECT_FALSE(later == later) << "a NaN never matches";

    const __ZLVCalculatedLocation elsewhere(__ZLVLocation(__ZLVGeoPoint(46.05, 14.5), 3, 12, 3), Type::Indoor,
                                            State::Active, Accuracy(3.5), Heading(0.25),
                                            HeadingAccuracy(0.125), Class::High);
    EXPECT_FALSE(first == elsewhere) << "another level";
}

TEST(CalculatedLocationTest, StoredForm) {
    ManualClock clock;
    const __ZLVCalculatedLocation record = indoor();
    const std::string bytes = record_bytes::write(record);

    // Version word, the location record, then the added fields in their fixed order.
    std::stringstream expected;
    // The word is made from the class name and the number 5, so a change to either one makes older
    // stored records unreadable.
    const uint32_t word = ZLV::versionWord("__ZLVCalculatedLocation", 5);
    expected.write(reinterpret_cast<const char*>(&word), 4);
    __ZLVLocation location = kIndoor;
    location.serialization(__ZLVSerializationOperation::Serialize, expected);
    // The enumerations are stored as 32-bit integers: 3 for Indoor, 2 for Active and 1 for High,
    // the same numbers that the text test prints by name.
    int32_t type = 3, state = 2, headingAccuracyClass = 1;
    double accuracy = 3.5, headingAccuracy = 0.125, heading = 0.25;
    __ZLVTime::TimePoint timestamp = record.getTimestamp();
    for (auto* field : {&type, &state}) {
        ZLV::serialization(__ZLVSerializationOperation::Serialize, expected, *field);
    }
    // From here the order differs from the constructor's: heading accuracy and its class come
    // before the heading. The fields carry no names, so writing two of the doubles the other way
    // round would still read without error but with the values swapped.
    ZLV::serialization(__ZLVSerializationOperation::Serialize, expected, accuracy);
    ZLV::serialization(__ZLVSerializationOperation::Serialize, expected, headingAccuracy);
    ZLV::serialization(__ZLVSerializationOperation::Serialize, expected, headingAccuracyClass);
    ZLV::serialization(__ZLVSerializationOperation::Serialize, expected, heading);
    ZLV::serialization(__ZLVSerializationOperation::Serialize, expected, timestamp);
    EXPECT_EQ(bytes, expected.str());

    // The clock moves on before the empty record is made, so that record starts with a later
    // stamp. It can only equal the first one if the read replaces the stamp with the stored time.
    clock.advance(1'000'000);
    __ZLVCalculatedLocation read;
    ASSERT_TRUE(record_bytes::read(bytes, read));
    EXPECT_TRUE(read == record);
    EXPECT_EQ(read.toString(), record.toString());

    // Through a pointer to the location base, the stored code makes the right class.
    std::stringstream stream;
    const std::shared_ptr<__ZLVLocation> pointer = std::make_shared<__ZLVCalculatedLocation>(record);
    ASSERT_TRUE(ZLV::serialize(stream, pointer));
    std::shared_ptr<__ZLVLocation> back;
    ASSERT_TRUE(ZLV::deserialize(stream, back));
    // The cast succeeds only if the object behind the base pointer really is a calculated
    // location. A plain location would have lost the type, state, accuracies and heading.
    const auto calculated = std::dynamic_pointer_cast<__ZLVCalculatedLocation>(back);
    ASSERT_TRUE(calculated);
    EXPECT_TRUE(*calculated == record);
}

TEST(CalculatedLocationTest, DamagedStoredForms) {
    const std::string bytes = record_bytes::write(indoor());
    {
        LogCapture log;
        __ZLVCalculatedLocation read;
        EXPECT_FALSE(record_bytes::read("", read));
        EXPECT_TRUE(log.lines().empty()) << "an empty stream fails silently";
    }
    {
        LogCapture log;
        std::string other = bytes;
        // Flipping one bit in the first byte changes the version word and leaves everything after
        // it intact, so the mismatch is found before any field is read.
        other[0] ^= 1;
        __ZLVCalculatedLocation read;
        EXPECT_FALSE(record_bytes::read(other, read));
        EXPECT_TRUE(log.contains("Serialization version mismatch"));
    }
    {
        LogCapture log;
        __ZLVCalculatedLocation read;
        // The time point's form is 12 bytes; cut inside it.
        EXPECT_FALSE(record_bytes::read(bytes.substr(0, bytes.size() - 4), read));
        // The time point is the last field. With four bytes gone, eight of its twelve remain, and
        // the log names that field because all those before it were read in full.
        EXPECT_TRUE(log.contains("Failed to de-serialize _timestamp"));
    }
    // The capture takes in the log lines of the many failed reads below; their text is not
    // checked.
    LogCapture quiet;
    // Each proper beginning of the record must fail, which means that no field is optional at the
    // end. Length 0 has its own case above, since it logs nothing, and the full length is left out
    // because it is readable.
    for (size_t length = 1; length < bytes.size(); ++length) {
        __ZLVCalculatedLocation read;
        EXPECT_FALSE(record_bytes::read(bytes.substr(0, length), read)) << length;
    }
}

} // namespace
