/*
 * Applies one locale after another and checks the language chosen, two translated texts and the
 * layout direction. The rows share one application object, so each call to apply() has to replace
 * what the previous row installed. Language and direction are separate outcomes: a language
 * without a translation still sets its direction.
 */
#include "app/UserLanguage.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The program's texts in the user's language, from the translations built into it, and the layout's
// direction from the first language.
class TestUserLanguage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void followsTheUsersLanguage_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("quit");
        QTest::addColumn<QString>("now");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("German") << QLocale(u"de_DE"_s) << u"de"_s << u"Horalune beenden"_s << u"Jetzt"_s
                                << Qt::LeftToRight;
        QTest::newRow("French") << QLocale(u"fr_FR"_s) << u"fr"_s << u"Quitter Horalune"_s << u"Maintenant"_s
                                << Qt::LeftToRight;
        // There is no separate expectation for Switzerland: the region falls back to the general
        // German texts.
        QTest::newRow("Swiss German")
            << QLocale(u"de_CH"_s) << u"de"_s << u"Horalune beenden"_s << u"Jetzt"_s << Qt::LeftToRight;
        // The source texts are English, so no translation is used and the name is empty. Coming
        // after a German row, this also shows that the earlier translation is gone.
        QTest::newRow("English") << QLocale(u"en_US"_s) << QString() << u"Quit Horalune"_s << u"Now"_s
                                 << Qt::LeftToRight;
        QTest::newRow("Japanese, untranslated")
            << QLocale(u"ja_JP"_s) << QString() << u"Quit Horalune"_s << u"Now"_s << Qt::LeftToRight;
        // Right to left whether or not a translation exists.
        QTest::newRow("Arabic") << QLocale(u"ar_EG"_s) << QString() << u"Quit Horalune"_s << u"Now"_s
                                << Qt::RightToLeft;
        QTest::newRow("Hebrew") << QLocale(u"he_IL"_s) << QString() << u"Quit Horalune"_s << u"Now"_s
                                << Qt::RightToLeft;
    }

    void followsTheUsersLanguage()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, language);
        QFETCH(QString, quit);
        QFETCH(QString, now);
        QFETCH(Qt::LayoutDirection, direction);
        const QString used = UserLanguage::apply(locale);
        // Only the language part counts here, so a name with a region, such as "de_DE", would pass
        // as "de". An empty name stays empty.
        QCOMPARE(used.left(2), language);
        // A text of the program's C++ and one of its views.
        QCOMPARE(QCoreApplication::translate("TrayMenu", "Quit Horalune"), quit);
        // The first argument is the translation context. If it did not match the one in the
        // translations, translate() would return the English source text.
        QCOMPARE(QCoreApplication::translate("TimeSliderView", "Now"), now);
        QCOMPARE(QGuiApplication::layoutDirection(), direction);
    }

    // Runs once after the last row, which leaves the layout right to left, and puts the
    // application back to English.
    void cleanupTestCase() { UserLanguage::apply(QLocale(u"en_US"_s)); }
};

QTEST_MAIN(TestUserLanguage)
#include "tst_userlanguage.moc"
