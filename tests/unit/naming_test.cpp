/*
 * Checks the capture naming helpers by the results they must give. NextCaptureNumber scans a
 * folder listing for the highest leading number among files and returns the number after it.
 * LeadingNumber parses text the way atoi does, but with a defined result on overflow.
 * CaptureFileName builds the number-and-time name, and CapturePath and CaptureSearchPattern join a
 * folder with one backslash and refuse a path over 260 characters. Small helpers build listings
 * that begin with the "." and ".." directory entries, and print UTF-16 as ASCII for failure
 * messages.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <vector>

#include "capture/naming.h"

namespace {

// Puts the "." and ".." entries, flagged as directories, ahead of the given files, so every case
// also shows that these two add no number.
std::vector<FolderEntry> Files(std::initializer_list<const char16_t*> names) {
    std::vector<FolderEntry> entries = {{u".", true}, {u"..", true}};
    for (const char16_t* name : names) {
        entries.push_back({name, false});
    }
    return entries;
}

std::string Printable(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += "\\u" + std::to_string(c);
        }
    }
    return out;
}

// What the system makes of code page 936 bytes: the UTF-16 that names
// written in that code page have on disk.
std::u16string FromCodePage936(std::string_view bytes) {
    iconv_t cd = iconv_open("UTF-16LE", "CP936");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::string in(bytes);
    // Four output bytes for each input byte leave room to spare for the UTF-16LE that iconv
    // writes.
    std::string out(in.size() * 4, '\0');
    char* src = in.data();
    char* dst = out.data();
    size_t inLeft = in.size();
    size_t outLeft = out.size();
    EXPECT_NE(iconv(cd, &src, &inLeft, &dst, &outLeft), static_cast<size_t>(-1));
    iconv_close(cd);
    std::u16string text;
    // out.size() - outLeft is the number of bytes iconv wrote. Each little-endian pair becomes one
    // char16_t, low byte first, and an odd trailing byte would be dropped.
    for (size_t i = 0; i + 1 < out.size() - outLeft; i += 2) {
        text += static_cast<char16_t>(static_cast<unsigned char>(out[i]) |
                                      static_cast<unsigned char>(out[i + 1]) << 8);
    }
    return text;
}

TEST(NextCaptureNumber, FollowsTheHighestLeadingNumber) {
    struct Case {
        std::vector<FolderEntry> entries;
        // next is the highest leading number among the files plus one, or 1 when none is positive:
        // "-3.txt" reads -3 and still gives 1.
        int32_t next;
    } cases[] = {
        {Files({}), 1},
        {{}, 1},
        {Files({u"1、x.jpg", u"2、x.jpg", u"7、x.jpg"}), 8},
        {Files({u"2011 report.doc", u"notes.txt", u"照片.jpg"}), 2012},
        {Files({u".99", u"3.jpg"}), 4},
        {Files({u"  5.txt"}), 6},
        {Files({u"\t 5.txt"}), 6},
        {Files({u"+4.txt"}), 5},
        {Files({u"-3.txt"}), 1},
        {Files({u"- 3.txt", u"+-3"}), 1},
        {Files({u"2147483646.jpg"}), 2147483647},
        // 4294967297 wraps to 1 at 32 bits, 4294967295 to -1.
        {Files({u"4294967297.jpg"}), 2},
        {Files({u"4294967295.jpg"}), 1},
        {Files({u"-2147483648.jpg", u"9"}), 10},
        // Only ASCII digits count, as atoi reads them; names no code page
        // could hold are listed and read all the same.
        {Files({u"９９.jpg", u"２.txt"}), 1},
        {Files({u"12😀.png", u"スクリーン.jpg",
                u"\u3000"
                u"8.txt"}),
         13},
    };
    for (const Case& c : cases) {
        std::optional<int32_t> next = NextCaptureNumber(c.entries);
        // ASSERT rather than EXPECT, because the next line dereferences the optional.
        ASSERT_TRUE(next.has_value());
        EXPECT_EQ(*next, c.next) << Printable(c.entries.back().name);
    }
}

// The directories are skipped even though their names read as 99, so only "3.jpg" counts: 3 + 1 =
// 4.
TEST(NextCaptureNumber, SkipsDirectoriesWhateverTheirName) {
    std::vector<FolderEntry> entries = Files({u"3.jpg"});
    entries.push_back({u"99", true});
    entries.push_back({u"99、x.jpg", true});
    EXPECT_EQ(NextCaptureNumber(entries), 4);
}

// 2147483647 is the largest int32_t and has no successor, so nullopt comes back even when a
// smaller number such as 1 is also listed.
TEST(NextCaptureNumber, HasNoSuccessorForTheLargestNumber) {
    EXPECT_EQ(NextCaptureNumber(Files({u"2147483647.jpg"})), std::nullopt);
    EXPECT_EQ(NextCaptureNumber(Files({u"1.jpg", u"2147483647、.jpg"})), std::nullopt);
}

// Leading whitespace and one sign are accepted, and reading stops at the first non-digit.
// Out-of-range values are taken modulo 2^32, as the 2147483648 and twenty-digit cases show. U+00A0
// is not counted as space and U+FF10 is not counted as a digit.
TEST(LeadingNumber, ReadsLikeAtoiWithoutUndefinedOverflow) {
    struct Case {
        const char16_t* text;
        int32_t value;
    } cases[] = {
        {u"", 0},
        {u"abc", 0},
        {u"12abc", 12},
        {u"  +7", 7},
        {u"-0", 0},
        {u"007", 7},
        {u"\n\r\v\f9", 9},
        {u"2147483647", 2147483647},
        {u"2147483648", -2147483647 - 1},
        {u"99999999999999999999", 1661992959},
        {u"\u00A0"
         u"5",
         0},
        {u"7\uFF10", 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LeadingNumber(c.text), c.value) << '"' << Printable(c.text) << '"';
    }
}

// Each name is checked twice: against a UTF-16 literal, and against what iconv makes of the code
// page 936 bytes. Month, day, hour and minute always have two digits, so {11, 9, 21, 5} gives 11,
// 09, 21 and 05.
TEST(CaptureFileName, IsNumberSeparatorAndTimeStampAsCodePage936HadThem) {
    // The bytes are the names as the program wrote them in code page 936:
    // the same names must stay on disk there.
    struct Case {
        int32_t number;
        CaptureTime time;
        std::u16string name;
        std::string cp936;
    } cases[] = {
        {1,
         {1, 1, 0, 0},
         u"1、01月01日00时00分.jpg",
         "1\xA1\xA2"
         "01\xD4\xC2"
         "01\xC8\xD5"
         "00\xCA\xB1"
         "00\xB7\xD6.jpg"},
        {2147483647,
         {12, 31, 23, 59},
         u"2147483647、12月31日23时59分.jpg",
         "2147483647\xA1\xA2"
         "12\xD4\xC2"
         "31\xC8\xD5"
         "23\xCA\xB1"
         "59\xB7\xD6.jpg"},
        {12,
         {11, 9, 21, 5},
         u"12、11月09日21时05分.jpg",
         "12\xA1\xA2"
         "11\xD4\xC2"
         "09\xC8\xD5"
         "21\xCA\xB1"
         "05\xB7\xD6.jpg"},
    };
    for (const Case& c : cases) {
        std::u16string name = CaptureFileName(c.number, c.time);
        EXPECT_EQ(name, c.name) << Printable(name);
        EXPECT_EQ(name, FromCodePage936(c.cp936)) << Printable(name);
    }
}

// One backslash is added whatever the folder ends in, so "D:\" gives a doubled separator and an
// empty folder gives a leading one.
TEST(CapturePath, JoinsWithOneSeparatorAndRefusesWhatDoesNotFit) {
    EXPECT_EQ(CapturePath(u"D:\\shots", u"1.jpg"), u"D:\\shots\\1.jpg");
    EXPECT_EQ(CapturePath(u"D:\\", u"1.jpg"), u"D:\\\\1.jpg");
    EXPECT_EQ(CapturePath(u"", u"1.jpg"), u"\\1.jpg");
    // Characters count, not bytes: a CJK folder is as long as its letters.
    std::u16string name = CaptureFileName(1, {1, 1, 0, 0});
    // The name is 18 units long, so a 240-letter folder fits (240 + 1 + 18 + 1 = 260) and a
    // 241-letter one does not, for ASCII and CJK letters alike.
    ASSERT_EQ(name.size(), 18u);
    // folder + "\" + name + terminator == 260 fits; one more character does not.
    for (char16_t letter : {u'f', u'截'}) {
        EXPECT_TRUE(CapturePath(std::u16string(259 - 1 - 18, letter), name).has_value());
        EXPECT_FALSE(CapturePath(std::u16string(260 - 1 - 18, letter), name).has_value());
    }
    EXPECT_EQ(CaptureSearchPattern(u"D:\\shots"), u"D:\\shots\\*.*");
    EXPECT_EQ(CaptureSearchPattern(u""), u"\\*.*");
}

}  // namespace
