/*
 * Compares texts in pairs to hold the UTF-8 comparers to the same answers as the QString ones, for
 * Polish words and for menu ids. That agreement would also hold if both forms were wrong alike, so
 * the last test pins the Polish order itself with a fixed ascending chain. Between them, the word
 * list is sorted by the database's PL collation and by comparePolish, and the two lists must
 * match.
 */
#include "dbtest.h"

#include <db/statement.h>

#include <algorithm>

namespace {

// Words the lists meet: Polish letters beside their base letters, both
// cases, digits, blanks and punctuation, prefixes, other alphabets, and a
// character of three bytes that takes the long way.
const QStringList kWords = {
    QStringLiteral("Łódź"), QStringLiteral("łódź"), QStringLiteral("Lodz"), QStringLiteral("lody"), QStringLiteral("Łoś"),
    QStringLiteral("Ćma"), QStringLiteral("cma"), QStringLiteral("Cma"), QStringLiteral("ćma"), QStringLiteral("Żaba"),
    QStringLiteral("Źrebię"), QStringLiteral("zebra"), QStringLiteral("Zebra"), QStringLiteral("ąb"), QStringLiteral("Ąb"),
    QStringLiteral("ab"), QStringLiteral("AB"), QStringLiteral("Ab"), QStringLiteral("a b"), QStringLiteral("a-b"),
    QStringLiteral("a"), QStringLiteral("A"), QStringLiteral(""), QStringLiteral(" "), QStringLiteral("10"),
    QStringLiteral("9"), QStringLiteral("1 0"), QStringLiteral("Firma 2"), QStringLiteral("Firma 10"),
    QStringLiteral("firma"), QStringLiteral("Śląsk"), QStringLiteral("Slask"), QStringLiteral("Ęko"), QStringLiteral("ekologia"),
    QStringLiteral("Ńa"), QStringLiteral("na"), QStringLiteral("Óla"), QStringLiteral("ola"), QStringLiteral("Müller"),
    QStringLiteral("Muller"), QStringLiteral("SSa"), QStringLiteral("Żółw"), QStringLiteral("żółw"), QStringLiteral("Ωmega"),
    QStringLiteral("Москва"), QStringLiteral("€uro"), QStringLiteral("Euro"), QStringLiteral("x_y"), QStringLiteral("x.y"),
    QStringLiteral("\"Cytat\""), QStringLiteral("(nawias)"), QStringLiteral("zażółć gęślą jaźń"), QStringLiteral("ZAŻÓŁĆ GĘŚLĄ JAŹŃ")};

// Keeps only the direction of a comparison, so two comparers agree even where one returns -5 and
// the other -1.
int sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

/** Every pair of `texts` compares on its UTF-8 bytes as on its texts. */
void expectTheSameOrder(const QStringList &texts, int (*utf8)(const char *, int, const char *, int),
                        int (*text)(const QString &, const QString &))
{
    // The full square is walked, so each pair is met in both directions and each text is also
    // compared with itself; the 18 menu ids make 324 comparisons.
    for (const QString &a : texts)
        for (const QString &b : texts) {
            // The comparers take lengths in bytes, not characters: "Łódź" has 4 characters but 7
            // bytes. The arrays are named because constData() points into them and they must live
            // through the call.
            const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
            EXPECT_EQ(sign(utf8(ua.constData(), int(ua.size()), ub.constData(), int(ub.size()))), sign(text(a, b)))
                << a.toStdString() << " | " << b.toStdString();
        }
}

TEST(PolishCollation, TheUtf8OrderIsTheOrderOfTheTexts)
{
    expectTheSameOrder(kWords, server::comparePolishUtf8, server::comparePolish);
    // broken UTF-8 compares as the text the bytes make
    const char broken[] = "a\xC3", whole[] = "a\xC3\xB3";
    // The byte C3 opens a two-byte character that length 2 cuts off, so fromUtf8 puts a
    // replacement character there, while the other text is "aó". The lengths leave out the closing
    // zero of both arrays.
    EXPECT_EQ(sign(server::comparePolishUtf8(broken, 2, whole, 3)),
              sign(server::comparePolish(QString::fromUtf8(broken, 2), QString::fromUtf8(whole, 3))));
}

TEST(MenuIdCollation, TheUtf8OrderIsTheOrderOfTheKeys)
{
    // Numbers of different length after the same prefix (1_2, 1_10), empty parts (2__) and both
    // cases are mixed here. The last key ends in a character of four bytes in UTF-8 that is two
    // units in a QString, where plain byte order and plain unit order can differ.
    const QStringList keys = {QStringLiteral("1"), QStringLiteral("1_1"), QStringLiteral("1_10"), QStringLiteral("1_2"),
                              QStringLiteral("10"), QStringLiteral("1A"), QStringLiteral("1a"), QStringLiteral("_"),
                              QStringLiteral(""), QStringLiteral("2_1_3"), QStringLiteral("2__"), QStringLiteral("A_B"),
                              QStringLiteral("ą"), QStringLiteral("a"), QStringLiteral("1_ą"), QStringLiteral("1_z"),
                              QStringLiteral("1_€"), QStringLiteral("1_\U0001F600")};
    expectTheSameOrder(keys, server::compareMenuIdUtf8, server::compareMenuId);
}

class PolishOrder : public DbTest {};

TEST_F(PolishOrder, TheDatabaseSortsNamesAsThePolishOrder)
{
    ASSERT_TRUE(db::executeNative(QStringLiteral("create table NAZWY (nazwa varchar(60))")).ok);
    std::vector<db::Params> rows;
    for (const QString &w : kWords)
        rows.push_back({w});
    ASSERT_TRUE(db::executeMany(QStringLiteral("insert into NAZWY (nazwa) values (?)"), rows).ok);
    QStringList sorted;
    for (const auto &row : db::executeNative(QStringLiteral("select nazwa from NAZWY order by nazwa collate PL")).rows)
        sorted << row.value(0).toString();
    QStringList expected = kWords;
    // Words that compare equal keep their list order here, while SQL promises none among them, so
    // two different words in kWords that comparePolish called equal could make the lists differ.
    std::stable_sort(expected.begin(), expected.end(), [](const QString &a, const QString &b) { return server::comparePolish(a, b) < 0; });
    EXPECT_EQ(sorted, expected);
}

} // namespace

// The order itself: punctuation before digits, digits before letters, the
// Polish letters after their base letters, capitals first, letters of other
// alphabets after the Polish ones, other signs last.
TEST(PolishCollation, LettersFollowThePolishAlphabet)
{
    const char *const ascending[] = {"!", "0", "9", "A", "a", "Ą", "ą", "B", "C", "Ć", "ć", "E", "Ę", "I", "i", "L", "Ł", "ł",
                                     "M", "N", "Ń", "O", "Ó", "P", "S", "Ś", "T", "Z", "Ź", "Ż", "ż", "é", "İ", "Ω", "€"};
    // Only neighbours are compared, 34 pairs for the 35 signs, so a new sign must be put exactly
    // at its place. The chain is not code point order: é has a lower code than Ą yet stands after
    // ż.
    for (std::size_t i = 0; i + 1 < std::size(ascending); ++i) {
        const QString a = QString::fromUtf8(ascending[i]), b = QString::fromUtf8(ascending[i + 1]);
        const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
        EXPECT_LT(server::comparePolish(a, b), 0) << a.toStdString() << " | " << b.toStdString();
        EXPECT_LT(server::comparePolishUtf8(ua.constData(), int(ua.size()), ub.constData(), int(ub.size())), 0)
            << a.toStdString() << " | " << b.toStdString();
    }
}
