/*
 * Checks how SecurePreferences lays its entries out in the engine's key-value store, and how the
 * plain Preferences uses the same store. A secure write leaves two entries, the value under the
 * salted hash of its key and a check hash under the hash of a derived key, and a read that finds
 * them at odds answers with the type's default. The tests write through the preferences object,
 * then inspect or alter the raw store under names made with Md5. Those names depend on the secret
 * set at that moment, so the order of SetSecretKey, writes and look-ups matters.
 */
#include <gtest/gtest.h>

#include "data/Preferences.h"
#include "platform/codecs.h"
#include "platform/services.h"
#include "tests/data/DataFixture.h"

namespace silicone {
namespace {

using test::DataWorld;

TEST(SecurePreferences, KeysAreSaltedMd5HashesAndValuesCarryACheckEntry) {
    DataWorld w("secure-layout", "");
    EXPECT_EQ(w.prefs->Md5("abc"), "900150983cd24fb0d6963f7d28e17f72");  // RFC 1321 vector
    w.prefs->SetSecretKey("pepper");
    // The secret is appended to the text before hashing, so "abc" under "pepper" hashes as
    // "abcpepper".
    EXPECT_EQ(w.prefs->Md5("abc"), eng::Md5Hex("abcpepper"));
    EXPECT_EQ(std::string(SecurePreferences::CHECK_SUFFIX).size(), 6u);

    w.prefs->SetInt("Coins", 42);
    eng::Prefs& store = w.store();
    // One SetInt makes two entries: the number itself, and the salted hash of its decimal text
    // "42".
    EXPECT_EQ(store.size(), 2u);
    EXPECT_EQ(store.GetInt(w.prefs->Md5("Coins")), 42);
    EXPECT_EQ(store.GetString(w.prefs->Md5(SecurePreferences::ConvertKeyForMd5Value("Coins"))),
              w.prefs->Md5("42"));
    EXPECT_FALSE(store.HasKey("Coins"));
    // Searches the whole serialised store, so the readable key may not turn up inside a value
    // either.
    EXPECT_EQ(store.ToJson().dump().find("Coins"), std::string::npos);
}

TEST(SecurePreferences, NeverWrittenKeysReadAsDefaultsAndWrittenOnesComeBack) {
    DataWorld w("secure-roundtrip");
    SecurePreferences& p = *w.prefs;
    EXPECT_EQ(p.GetInt("i"), 0);
    EXPECT_EQ(p.GetFloat("f"), 0.0f);
    EXPECT_FALSE(p.GetBool("b"));
    EXPECT_EQ(p.GetString("s"), "");
    EXPECT_EQ(p.GetLong("l"), 0);

    p.SetInt("i", -7);
    p.SetFloat("f", 0.1f);
    p.SetBool("b", true);
    p.SetString("s", "ünïcode text");
    // 2^53 + 1, the first integer a double cannot hold; a detour through double would bring back
    // ...992.
    p.SetLong("l", 9007199254740993LL);
    p.SetLong("neg", -5);
    EXPECT_EQ(p.GetInt("i"), -7);
    EXPECT_EQ(p.GetFloat("f"), 0.1f);
    EXPECT_TRUE(p.GetBool("b"));
    EXPECT_EQ(p.GetString("s"), "ünïcode text");
    EXPECT_EQ(p.GetLong("l"), 9007199254740993LL);
    EXPECT_EQ(p.GetLong("neg"), -5);
    EXPECT_TRUE(w.Logged("Check value: key i value -7"));

    // After a flush they come back from disk under the same secret.
    p.SaveData();
    auto disk = w.Reopen();
    // The reopened store is read raw, so the name has to be hashed by p, whose secret is still the
    // one used for the write.
    EXPECT_EQ(disk->GetInt(p.Md5("i")), -7);
    EXPECT_EQ(disk->GetString(p.Md5("s")), "ünïcode text");
}

// Each way an entry can stop matching its check value reads as the type's default, and leaves the
// stored entries as they were.
TEST(SecurePreferences, AValueThatFailsItsCheckReadsAsItsDefault) {
    DataWorld w("secure-tamper");
    SecurePreferences& p = *w.prefs;
    eng::Prefs& store = w.store();
    p.SetInt("money", 500);
    p.SetString("name", "shop");
    p.SetFloat("speed", 1.5f);
    p.SetBool("done", true);
    p.SetLong("big", 1234567890123LL);

    // Data entry replaced, check entry kept.
    store.SetInt(p.Md5("money"), 99999);
    EXPECT_EQ(p.GetInt("money"), 0);
    // Presence and validity are separate questions: HasKey stays true for an entry whose check
    // fails.
    EXPECT_TRUE(p.HasKey("money"));
    EXPECT_EQ(store.GetInt(p.Md5("money")), 99999);
    // Check entry replaced.
    store.SetString(p.Md5(SecurePreferences::ConvertKeyForMd5Value("name")), p.Md5("other"));
    EXPECT_EQ(p.GetString("name"), "");
    // Check entry removed.
    store.DeleteKey(p.Md5(SecurePreferences::ConvertKeyForMd5Value("speed")));
    EXPECT_EQ(p.GetFloat("speed"), 0.0f);
    EXPECT_TRUE(p.HasKey("speed"));
    // A text in the place of an integer.
    store.SetString(p.Md5("done"), "1");
    // The text looks just like the stored 1, so the digits alone must not be enough for a match.
    EXPECT_FALSE(p.GetBool("done"));
    // Differs from the written 1234567890123 in the last digit only.
    store.SetString(p.Md5("big"), "1234567890124");
    EXPECT_EQ(p.GetLong("big"), 0);

    // Writing again makes the key good again.
    p.SetInt("money", 10);
    EXPECT_EQ(p.GetInt("money"), 10);
}

TEST(SecurePreferences, ADifferentSecretKeyRejectsEveryEarlierEntry) {
    DataWorld w("secure-secret", "first-secret");
    SecurePreferences& p = *w.prefs;
    p.SetInt("a", 1);
    p.SetString("b", "x");
    p.SetBool("c", true);
    // The secret goes into the hashed names as well as the check values, so the old entries are no
    // longer even found.
    p.SetSecretKey("second-secret");
    EXPECT_EQ(p.GetInt("a"), 0);
    EXPECT_EQ(p.GetString("b"), "");
    EXPECT_FALSE(p.GetBool("c"));
    EXPECT_FALSE(p.HasKey("a"));  // the data entry sits under the other secret's hash
    // Changing the secret neither rewrites nor deletes anything, so going back finds the old
    // entries intact.
    p.SetSecretKey("first-secret");
    EXPECT_EQ(p.GetInt("a"), 1);
}

TEST(SecurePreferences, GetBoolIsTrueOnlyForAStoredOne) {
    DataWorld w("secure-bool");
    w.prefs->SetInt("flag", 2);  // a matching check value for the integer 2
    EXPECT_EQ(w.prefs->GetInt("flag"), 2);
    // A bool is kept as an integer and only 1 counts as true: the 2 passes its check and still
    // reads as false.
    EXPECT_FALSE(w.prefs->GetBool("flag"));
    w.prefs->SetBool("flag", false);
    EXPECT_EQ(w.store().GetInt(w.prefs->Md5("flag")), 0);
}

TEST(SecurePreferences, RemoveKeyDeletesBothEntriesAndClearDataEverything) {
    DataWorld w("secure-remove");
    SecurePreferences& p = *w.prefs;
    p.SetString("k", "v");
    p.SetString("other", "w");
    eng::PlayerPrefs::SetInt("PlayerMoney", 5);  // a plain key of the shop
    p.RemoveKey("k");
    EXPECT_FALSE(p.HasKey("k"));
    EXPECT_EQ(p.GetString("k"), "");
    // A check entry left behind would not show through HasKey, so the store is asked for it by its
    // hashed name.
    EXPECT_FALSE(w.store().HasKey(p.Md5(SecurePreferences::ConvertKeyForMd5Value("k"))));
    EXPECT_EQ(p.GetString("other"), "w");

    p.ClearData();
    // The count covers the whole store, so ClearData also takes entries that were not written
    // through this class.
    EXPECT_EQ(w.store().size(), 0u);
    EXPECT_FALSE(p.HasFile("any"));
    EXPECT_FALSE(p.LoadFileData("any").has_value());
}

TEST(SecurePreferences, TheSecretKeyIsNeverWrittenOut) {
    DataWorld w("secure-hidden", "do-not-print-me");
    eng::CodecContext ctx;
    const eng::TypeInfo& type = SecurePreferences::StaticType();
    const eng::FieldInfo* field = type.FindField("secretKey");
    ASSERT_NE(field, nullptr);
    // The getter may answer with anything that does not contain the secret, hence a search of its
    // JSON text and no fixed expected value.
    EXPECT_EQ(field->get(type.downcast(w.prefs), ctx).dump().find("do-not-print-me"), std::string::npos);
    // Designer data still sets it.
    ASSERT_TRUE(field->set(type.downcast(w.prefs), "from-scene", ctx));
    EXPECT_EQ(w.prefs->SecretKey(), "from-scene");
    // A write under the new secret gives the log a chance to show it before the collected lines
    // are searched.
    w.prefs->SetString("k", "v");
    for (const std::string& line : w.lines) EXPECT_EQ(line.find("from-scene"), std::string::npos) << line;
}

TEST(Preferences, PlainKeysGoStraightToTheEngineStore) {
    DataWorld w("plain");
    Preferences p;
    p.SetInt("i", 3);
    p.SetFloat("f", 2.5f);
    p.SetBool("b", true);
    p.SetString("s", "t");
    p.SetLong("l", -12345678901LL);
    eng::Prefs& store = w.store();
    // Names go in unhashed here; a bool becomes the integer 1 and a long its decimal text, which
    // keeps all digits of -12345678901.
    EXPECT_EQ(store.GetInt("i"), 3);
    EXPECT_EQ(store.GetFloat("f"), 2.5f);
    EXPECT_EQ(store.GetInt("b"), 1);
    EXPECT_EQ(store.GetString("l"), "-12345678901");
    EXPECT_EQ(p.GetLong("l"), -12345678901LL);
    EXPECT_EQ(p.GetLong("missing"), 0);
    store.SetInt("b", 2);
    EXPECT_FALSE(p.GetBool("b"));
    p.RemoveKey("i");
    EXPECT_FALSE(p.HasKey("i"));
    // The reads above ran without the check, whose log line appears on the secure path.
    EXPECT_FALSE(w.Logged("Check value"));
    p.ClearData();
    EXPECT_EQ(store.size(), 0u);
}

}  // namespace
}  // namespace silicone
