// The remote configuration's address and document checks: what is taken apart or read, and
// the exact words for each thing refused.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "platform/services/simulated/RemoteAddress.h"
#include "platform/services/simulated/RemoteConfigDocument.h"

namespace {

using services::RemoteConfigValueType;

// --- Addresses ---

struct GoodAddress {
  // Becomes the last part of the test's name, so it must be unique in its table and hold only
  // letters and digits.
  const char* name;
  const char* text;
  const char* schemeHostPort;
  // What is asked of the server: the path with its query, starting with '/' even if the text has
  // no path, as "?v=1" becomes "/?v=1".
  const char* target;
  // The address as it may appear in a log: a query is cut down to "?...", because it can hold a
  // key.
  const char* forLog;
};

class RemoteAddressGood : public ::testing::TestWithParam<GoodAddress> {};

TEST_P(RemoteAddressGood, IsTakenApart) {
  const auto check = services::ParseRemoteAddress(GetParam().text);
  // Stops the test here on a refusal, since the lines below read through the optional.
  ASSERT_TRUE(check.address) << check.problem;
  EXPECT_EQ(check.address->SchemeHostPort(), GetParam().schemeHostPort);
  EXPECT_EQ(check.address->target, GetParam().target);
  EXPECT_EQ(check.address->ForLog(), GetParam().forLog);
}

// The rows cover what is filled in (port 80, the path "/"), what is dropped (the fragment) and
// what is evened out (the scheme in lower case). The brackets of an IPv6 host stay, since without
// them its colons could not be told from the one before the port.
INSTANTIATE_TEST_SUITE_P(
    Addresses, RemoteAddressGood,
    ::testing::Values(
        GoodAddress{"PortAndPath", "http://127.0.0.1:8000/doc.json", "http://127.0.0.1:8000", "/doc.json",
                    "http://127.0.0.1:8000/doc.json"},
        GoodAddress{"DefaultPort", "http://config.example/a/b.json", "http://config.example:80", "/a/b.json",
                    "http://config.example:80/a/b.json"},
        GoodAddress{"NoPath", "http://config.example", "http://config.example:80", "/", "http://config.example:80/"},
        GoodAddress{"QueryHiddenInLogs", "http://h.example/c?key=abc", "http://h.example:80", "/c?key=abc",
                    "http://h.example:80/c?..."},
        GoodAddress{"QueryWithoutPath", "http://h.example?v=1", "http://h.example:80", "/?v=1", "http://h.example:80/?..."},
        GoodAddress{"FragmentDropped", "http://h.example/c.json#top", "http://h.example:80", "/c.json",
                    "http://h.example:80/c.json"},
        GoodAddress{"SchemeAnyCase", "HtTp://h.example/c", "http://h.example:80", "/c", "http://h.example:80/c"},
        GoodAddress{"Ipv6", "http://[::1]:9000/c", "http://[::1]:9000", "/c", "http://[::1]:9000/c"}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadAddress {
  const char* name;
  const char* text;
  // Worded to follow the address in a sentence, so it starts with a verb. It is compared whole, so
  // any change of wording in the parser has to be made here too.
  const char* problem;
};

class RemoteAddressBad : public ::testing::TestWithParam<BadAddress> {};

TEST_P(RemoteAddressBad, IsRefusedSayingWhy) {
  const auto check = services::ParseRemoteAddress(GetParam().text);
  // A refusal carries no address at all, so a caller cannot go on with one that was half read.
  EXPECT_FALSE(check.address);
  EXPECT_EQ(check.problem, GetParam().problem);
}

// The ports 0 and 65536 lie just outside the accepted range of 1 to 65535. An empty port after the
// colon is refused as well and does not fall back to 80. The line break matters because in HTTP it
// would end the request line early.
INSTANTIATE_TEST_SUITE_P(
    Addresses, RemoteAddressBad,
    ::testing::Values(
        BadAddress{"NoScheme", "config.example/c.json", "is not an address of the form http://host/path"},
        BadAddress{"OtherScheme", "ftp://config.example/c.json",
                   "uses the scheme 'ftp': only http and https addresses are fetched"},
        BadAddress{"Space", "http://config.example/a b", "holds spaces or control characters"},
        BadAddress{"Newline", "http://config.example/\nX", "holds spaces or control characters"},
        BadAddress{"Credentials", "http://user:pw@config.example/", "holds a user name or password: give the address without them"},
        BadAddress{"NoHost", "http://:80/c", "has no host"},
        BadAddress{"EmptyPort", "http://h.example:/c", "has a port that is not a number from 1 to 65535"},
        BadAddress{"PortZero", "http://h.example:0/c", "has a port that is not a number from 1 to 65535"},
        BadAddress{"PortTooBig", "http://h.example:65536/c", "has a port that is not a number from 1 to 65535"},
        BadAddress{"PortWord", "http://h.example:http/c", "has a port that is not a number from 1 to 65535"},
        BadAddress{"HostPercent", "http://h%2e.example/c",
                   "has a host with characters other than letters, digits, '.', '-' and '_'"},
        BadAddress{"Ipv6Unclosed", "http://[::1/c", "has an IPv6 host without its closing ']'"},
        BadAddress{"Ipv6Junk", "http://[zz]/c", "has an IPv6 host that is not an IPv6 address"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Documents ---

const std::vector<services::RemoteConfigKey> kKeys = {{"AdInter", RemoteConfigValueType::Bool},
                                                      {"inGameAD", RemoteConfigValueType::Float},
                                                      {"someKey", RemoteConfigValueType::String}};

// One document holds keys of the table and keys outside it. The integer 12 is read as the double
// 12.0, so numbers have a single type to callers. AdInter2 begins like a key of the table but
// holds a string, which is accepted because names are matched whole.
TEST(RemoteConfigDocument, KeepsBooleansNumbersAndStringsAndDropsNull) {
  const auto check = services::ReadRemoteConfigDocument(
      R"({"AdInter": false, "inGameAD": 12, "someKey": "v", "other": 1.5, "gone": null, "AdInter2": "x"})", kKeys);
  ASSERT_TRUE(check.values) << check.problem;
  const auto& v = *check.values;
  EXPECT_EQ(std::get<bool>(v.at("AdInter")), false);
  EXPECT_EQ(std::get<double>(v.at("inGameAD")), 12.0);
  EXPECT_EQ(std::get<std::string>(v.at("someKey")), "v");
  EXPECT_EQ(std::get<double>(v.at("other")), 1.5);
  EXPECT_EQ(std::get<std::string>(v.at("AdInter2")), "x") << "an unknown key keeps its value";
  // A null outside the table leaves no entry, so looking it up is the same as looking up a key
  // that was never sent.
  EXPECT_EQ(v.count("gone"), 0u);
  // Unlike an empty text, which is refused, an empty object is valid and simply holds no values.
  EXPECT_TRUE(services::ReadRemoteConfigDocument("{}", kKeys).values) << "an empty object is a document";
}

struct BadDocument {
  const char* name;
  const char* text;
  const char* problem;  // the start of the message
};

class RemoteConfigBadDocument : public ::testing::TestWithParam<BadDocument> {};

TEST_P(RemoteConfigBadDocument, IsRefusedAsAWhole) {
  const auto check = services::ReadRemoteConfigDocument(GetParam().text, kKeys);
  EXPECT_FALSE(check.values);
  // Searching backwards from position 0 can match only at the very start, so this checks a prefix.
  // The rest of the message, such as the parser's own words, is left open.
  EXPECT_EQ(check.problem.rfind(GetParam().problem, 0), 0u) << check.problem;
}

// A null is dropped for an unknown key but refused for one in the table, as BoolAsNull shows.
// 1e300 fits a double but not a float, whose largest value is about 3.4e38, so a Float key refuses
// it; 1e400 is beyond a double too and is refused even for a key outside the table. In
// NestedObjectOddName the key holds a real line break, which the message shows escaped so that it
// stays on one line.
INSTANTIATE_TEST_SUITE_P(
    Documents, RemoteConfigBadDocument,
    ::testing::Values(
        BadDocument{"Empty", "", "the document is empty"},
        BadDocument{"Blank", " \n\t", "the document is empty"},
        BadDocument{"NotJson", "{\"AdInter\": ", "not valid JSON: "},
        BadDocument{"TrailingJunk", "{} x", "not valid JSON: "},
        BadDocument{"TopArray", "[1]", "expected an object at the top, found an array"},
        BadDocument{"TopString", "\"x\"", "expected an object at the top, found a string"},
        BadDocument{"NestedArray", R"({"list": [1]})", "\"list\" holds an array: the document must be a flat object"},
        BadDocument{"NestedObjectOddName", "{\"a\\nb\": {}}",
                    "\"a\\nb\" holds an object: the document must be a flat object"},
        BadDocument{"BoolAsNumber", R"({"AdInter": 1})", "'AdInter': expected a boolean, found 1"},
        BadDocument{"BoolAsString", R"({"AdInter": "true"})", "'AdInter': expected a boolean, found a string"},
        BadDocument{"BoolAsNull", R"({"AdInter": null})", "'AdInter': expected a boolean, found null"},
        BadDocument{"FloatAsBool", R"({"inGameAD": true})", "'inGameAD': expected a number, found a boolean"},
        BadDocument{"FloatTooBig", R"({"inGameAD": 1e300})", "'inGameAD': expected a number that fits a float, found 1e+300"},
        BadDocument{"StringAsNumber", R"({"someKey": 3})", "'someKey': expected a string, found 3"},
        BadDocument{"NumberBeyondDouble", R"({"other": 1e400})", "other: expected a number that fits a double"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
