#include "player/UserDataKv.h"

#include "PlayerTestSupport.h"
#include "player/PlayerSupport.h"
#include "player/SaveTextHelper.h"
#include "player/UserDataKv2.h"

using namespace playertest;

namespace {
class UserDataKvTest : public PlayerDirTest {};
using Map = std::map<std::string, std::string>;
}  // namespace

TEST_F(UserDataKvTest, LinesSplitAtTheFirstEquals) {
  struct Case {
    const char* text;
    Map want;
  } cases[] = {
      {"a=b=c\r\n\r\nd=\r\n", {{"a", "b=c"}}},
      {"k=v\r\nx=1\r\n", {{"k", "v"}, {"x", "1"}}},
      {"=v\r\n", {{"", "v"}}},
      {"noequals\r\nk=v\r\n", {{"k", "v"}}},
      {"k=1\r\nk=2\r\n", {{"k", "2"}}},
      {"last=unterminated", {{"last", "unterminated"}}},
  };
  for (const auto& c : cases) {
    Map got;
    UserDataKv::FromText(c.text, got);
    EXPECT_EQ(got, c.want) << c.text;
  }
}

TEST_F(UserDataKvTest, SavesInKeyOrderAndLoadsBack) {
  UserDataKv kv;
  kv.Insert("b", "2");
  kv.Insert("a", "x=y");
  kv.Insert("A", "upper");
  ASSERT_TRUE(kv.Save());
  EXPECT_EQ(Slurp(UserDataKv::FilePath()), "A=upper\r\na=x=y\r\nb=2\r\n");
  UserDataKv r;
  r.Insert("kept", "1");
  ASSERT_TRUE(r.Load());
  EXPECT_EQ(r.GetAll(), (Map{{"A", "upper"}, {"a", "x=y"}, {"b", "2"}, {"kept", "1"}}));
}

TEST_F(UserDataKvTest, AMissingKeyIsRecordedEmptyAndNotReadBack) {
  UserDataKv kv;
  EXPECT_EQ(kv.GetVal("Language"), "");
  ASSERT_TRUE(kv.Save());
  EXPECT_EQ(Slurp(UserDataKv::FilePath()), "Language=\r\n");
  UserDataKv r;
  ASSERT_TRUE(r.Load());
  EXPECT_TRUE(r.GetAll().empty());
  EXPECT_EQ(r.GetVal("Language"), "");
}

TEST_F(UserDataKvTest, ContainerWithTheStoreKeyLoads) {
  Spit(UserDataKv::FilePath(), PlayerSupport::SealContainer("SignInCount=3\r\n", UserDataKv::GetKey()));
  UserDataKv kv;
  ASSERT_TRUE(kv.Load());
  EXPECT_EQ(kv.GetVal("SignInCount"), "3");
}

TEST_F(UserDataKvTest, CompleteFilesAreTellingApartFromTornOnes) {
  struct Case {
    const char* text;
    bool complete;
  } cases[] = {
      {"", true},          {"a=b\r\n", true}, {"a=b\r\n\r\nc=\r\n", true},
      {"a=b", false},      {"a=b\r\nc", false}, {"junk\r\n", false},
  };
  for (const auto& c : cases) EXPECT_EQ(SaveTextHelper::IsCompletePairText(c.text), c.complete) << c.text;
}

TEST_F(UserDataKvTest, TypedStoreRoundTrip) {
  UserDataKv2 kv2;
  kv2.Data().BoolMap["GuideUiLevelStart"] = true;
  kv2.Data().MapStringIntMap["BossLevelEnterCount"] = {{"2025.12.23", 2}};
  kv2.Data().VectorStringMap["order"] = {"b", "a"};
  ASSERT_TRUE(kv2.Save());
  UserDataKv2 r;
  ASSERT_TRUE(r.Load());
  EXPECT_EQ(r.Data(), kv2.Data());
  EXPECT_TRUE(UserDataKv2::IsStoreText(Slurp(UserDataKv2::FilePath())));
  EXPECT_FALSE(UserDataKv2::IsStoreText("<Root/>"));
}
