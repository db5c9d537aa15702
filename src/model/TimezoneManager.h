#pragma once

#include "CityTimezone.h"
#include "HourCategory.h"
#include "SavedTimezone.h"
#include "SchedulingAssistant.h"
#include "ZoneLabels.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimeZone>
#include <QTimer>
#include <QUuid>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>
#include <optional>

class Clock;
class Gazetteer;
class GazetteerIndex;
class LoginItem;
class SettingsStore;

// The one model object: the user's cities, the shared time offset, the search, the clock, the stored
// settings and the inline time editor, with its scheduling help (`scheduling`) beside them. Every field
// the views observe is a property with its own change signal.
class TimezoneManager : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application owns the one model.")
    Q_PROPERTY(QList<SavedTimezone> savedTimezones READ savedTimezones NOTIFY savedTimezonesChanged)
    Q_PROPERTY(double sliderOffset READ sliderOffset WRITE setSliderOffset NOTIFY sliderOffsetChanged)
    // True while the last change of sliderOffset is one the views animate (a typed time, "Now").
    Q_PROPERTY(bool sliderOffsetAnimated READ sliderOffsetAnimated NOTIFY sliderOffsetChanged)
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY searchQueryChanged)
    Q_PROPERTY(QList<CityTimezone> searchResults READ searchResults NOTIFY searchResultsChanged)
    // "More places": gazetteer places matching the query, each with its division and country as its
    // `country` ("Illinois, United States of America"). Changes with searchResults.
    Q_PROPERTY(QList<CityTimezone> placeResults READ placeResults NOTIFY searchResultsChanged)
    // The result row that Up and Down in the search field have chosen, counted over the shown catalogue
    // results and then the places; -1 while none is chosen.
    Q_PROPERTY(int searchSelection READ searchSelection NOTIFY searchSelectionChanged)
    Q_PROPERTY(QDateTime currentTime READ currentTime WRITE setCurrentTime NOTIFY currentTimeChanged)
    Q_PROPERTY(bool launchAtLogin READ launchAtLogin NOTIFY launchAtLoginChanged)
    // Empty unless the last attempt to start at login was refused: one sentence saying why, until an
    // attempt succeeds or the switch is turned off.
    Q_PROPERTY(QString launchAtLoginError READ launchAtLoginError NOTIFY launchAtLoginErrorChanged)
    Q_PROPERTY(bool enableHapticFeedback READ enableHapticFeedback NOTIFY enableHapticFeedbackChanged)
    Q_PROPERTY(bool showSettings READ showSettings WRITE setShowSettings NOTIFY showSettingsChanged)
    Q_PROPERTY(bool highContrast READ highContrast NOTIFY highContrastChanged)
    // Null while no hotkey is stored.
    Q_PROPERTY(QVariant hotkeyKeyCode READ hotkeyKeyCodeValue NOTIFY hotkeyKeyCodeChanged)
    Q_PROPERTY(quint32 hotkeyModifiers READ hotkeyModifiers NOTIFY hotkeyModifiersChanged)
    // The stored combination is registered but the system refused it (another application holds it).
    Q_PROPERTY(bool hotkeyRefused READ hotkeyRefused NOTIFY hotkeyRefusedChanged)
    // Empty while no time field is open.
    Q_PROPERTY(QString editingTimezoneId READ editingTimezoneIdText NOTIFY editingTimezoneIdChanged)
    Q_PROPERTY(QString editTimeText READ editTimeText WRITE setEditTimeText NOTIFY editTimeTextChanged)
    // Empty while the settings save; otherwise one sentence with the settings file's path.
    Q_PROPERTY(QString settingsSaveError READ settingsSaveError NOTIFY settingsSaveErrorChanged)
    Q_PROPERTY(SchedulingAssistant *scheduling READ scheduling CONSTANT)

public:
    static inline const QString userDefaultsKey = QStringLiteral("SavedTimezones");
    static inline const QString launchAtLoginKey = QStringLiteral("LaunchAtLogin");
    static inline const QString enableHapticFeedbackKey = QStringLiteral("EnableHapticFeedback");
    static inline const QString highContrastKey = QStringLiteral("HighContrast");
    static inline const QString hotkeyKeyCodeKey = QStringLiteral("HotkeyKeyCode");
    static inline const QString hotkeyModifiersKey = QStringLiteral("HotkeyModifiers");
    // Where a stored list that cannot be read is kept before the list starts afresh.
    static inline const QString unreadableTimezonesKey = QStringLiteral("SavedTimezonesUnreadable");

    static constexpr int clockInterval = 60 * 1000;
    static constexpr int searchDebounce = 150;
    // The catalogue results shown, and the places under them.
    static constexpr int shownSearchResults = 5;
    static constexpr int shownPlaceResults = 5;
    static constexpr double maxOffset = 86400;

    // None of the pointers is owned; all must outlive the manager.
    TimezoneManager(SettingsStore *settings, const Clock *clock, LoginItem *loginItem, const QLocale &locale,
        QObject *parent = nullptr);
    ~TimezoneManager() override;

    // The process-wide instance, on the user's settings and the system clock. The program creates it
    // once at start with its login item (not owned, lives as long as the process).
    static TimezoneManager &createInstance(LoginItem *loginItem);
    static TimezoneManager &instance();

    const QList<SavedTimezone> &savedTimezones() const { return m_savedTimezones; }
    double sliderOffset() const { return m_sliderOffset; }
    bool sliderOffsetAnimated() const { return m_sliderOffsetAnimated; }
    QString searchQuery() const { return m_searchQuery; }
    const QList<CityTimezone> &searchResults() const { return m_searchResults; }
    const QList<CityTimezone> &placeResults() const { return m_placeResults; }
    int searchSelection() const { return m_searchSelection; }
    QDateTime currentTime() const { return m_currentTime; }
    bool launchAtLogin() const { return m_launchAtLogin; }
    QString launchAtLoginError() const { return m_launchAtLoginError; }
    bool enableHapticFeedback() const { return m_enableHapticFeedback; }
    bool showSettings() const { return m_showSettings; }
    bool highContrast() const { return m_highContrast; }
    std::optional<quint32> hotkeyKeyCode() const { return m_hotkeyKeyCode; }
    quint32 hotkeyModifiers() const { return m_hotkeyModifiers; }
    bool hotkeyRefused() const { return m_hotkeyRefused; }
    std::optional<QUuid> editingTimezoneId() const { return m_editingTimezoneId; }
    QString editTimeText() const { return m_editTimeText; }
    QString settingsSaveError() const { return m_settingsSaveError; }
    SchedulingAssistant *scheduling() { return &m_scheduling; }
    const SchedulingAssistant *scheduling() const { return &m_scheduling; }

    // A drag writes the offset directly; the value is kept within one day either way.
    void setSliderOffset(double offset);
    void setSearchQuery(const QString &query);
    void setCurrentTime(const QDateTime &time);
    void setShowSettings(bool show);
    void setEditTimeText(const QString &text);

    // The saved list.
    void loadTimezones();
    void saveTimezones();
    void addLocalTimezoneIfEmpty();
    void addTimezone(const CityTimezone &city);
    // Return in the search field: adds the chosen result, else the first catalogue result, else the
    // first place, if there is one.
    Q_INVOKABLE void addFirstSearchResult();
    // Up (-1) and Down (+1) in the search field: through the catalogue results into the places and back.
    Q_INVOKABLE void moveSearchSelection(int step);
    // Adds a result row as counted by searchSelection.
    Q_INVOKABLE void addSearchResultRow(int row);
    void removeTimezone(const QUuid &id);
    void renumberOrders();

    // Search.
    void performSearch(const QString &query);
    // The results of what is typed now, where the pause after the last key has not yet run the search:
    // Return right after typing takes them, not those of the text before.
    void finishPendingSearch();
    void clearSearch();
    // Where "More places" come from (not owned); none by default.
    void setGazetteer(Gazetteer *gazetteer);
    // The gazetteer's index once a search has had it built, else null.
    const GazetteerIndex *gazetteerIndex() const;

    // Labels of a row at the displayed instant.
    // Kept up to date by the writes of currentTime and sliderOffset: every label of every row reads it.
    const QDateTime &displayDate() const { return m_displayDate; }
    QString formattedTime(const SavedTimezone &zone) const;
    std::optional<QString> dayLabel(const SavedTimezone &zone) const;
    QString offsetLabel(const SavedTimezone &zone) const;
    HourCategory hourCategory(const SavedTimezone &zone) const;

    // Typed times.
    void beginTimeEdit(const QUuid &id);
    void commitTimeEdit(const SavedTimezone &zone);
    Q_INVOKABLE void cancelTimeEdit();
    // Returns whether the text was accepted; a rejected text changes nothing.
    bool applyTypedTime(const QString &text, const QString &identifier);

    // The "Now" control: back to the present, animated.
    Q_INVOKABLE void resetOffset();
    // Moves the slider, animated, to a moment the user asked for (a good hour, a typed moment).
    void showOffset(double offset);

    // Settings.
    void loadSettings();
    Q_INVOKABLE void setLaunchAtLogin(bool enabled);
    Q_INVOKABLE void setHapticFeedback(bool enabled);
    Q_INVOKABLE void toggleHighContrast();
    void setHotkey(quint32 keyCode, quint32 modifiers);
    Q_INVOKABLE void clearHotkey();
    // Takes the combination the desktop holds where the user changed it in the desktop's own settings;
    // whether it did.
    bool followDesktopHotkey();
    // Registers the stored combination, if there is one (at start).
    void registerStoredHotkey();

    // Writes the settings out in the background; a failure is reported once and the values stay in memory.
    void syncSettings();

    // The clock's present instant, for texts that show the present whatever the slider says.
    QDateTime presentInstant() const;
    QTimeZone localZone() const;
    const QLocale &locale() const { return m_labels.locale(); }
    const ZoneLabelFormatter &labels() const { return m_labels; }
    // The desktop's 12/24-hour choice, followed live: every time shown is formatted anew.
    void setHourCycle(HourCycle cycle);

    // Sets currentTime to the clock's present instant.
    void refreshCurrentTime();

Q_SIGNALS:
    void savedTimezonesChanged();
    void sliderOffsetChanged();
    void searchQueryChanged();
    void searchResultsChanged();
    void searchSelectionChanged();
    void currentTimeChanged();
    void launchAtLoginChanged();
    void launchAtLoginErrorChanged();
    void enableHapticFeedbackChanged();
    void showSettingsChanged();
    void highContrastChanged();
    void hotkeyKeyCodeChanged();
    void hotkeyModifiersChanged();
    void hotkeyRefusedChanged();
    void editingTimezoneIdChanged();
    void editTimeTextChanged();
    void settingsSaveErrorChanged();
    void timeFormatChanged();

private:
    void reportSettingsWritten(bool whole);
    void startClock();
    void setupSearchDebounce();
    void writeSliderOffset(double offset, bool animated);
    void setSavedTimezones(const QList<SavedTimezone> &zones);
    void setSearchResults(const QList<CityTimezone> &results, const QList<CityTimezone> &places = {});
    void setSearchSelection(int row);
    QList<CityTimezone> searchPlaces(const QString &query, const QList<CityTimezone> &catalogueResults);
    void setEditingTimezoneId(std::optional<QUuid> id);
    void setHotkeyFields(std::optional<quint32> keyCode, quint32 modifiers);
    void updateHotkeyRefused();
    bool readBool(const QString &key, bool fallback) const;
    std::optional<quint32> readUInt32(const QString &key) const;
    QVariant hotkeyKeyCodeValue() const;
    QString editingTimezoneIdText() const;

    SettingsStore *m_settings;
    const Clock *m_clock;
    LoginItem *m_loginItem;
    ZoneLabelFormatter m_labels;

    QList<SavedTimezone> m_savedTimezones;
    double m_sliderOffset = 0;
    bool m_sliderOffsetAnimated = false;
    QString m_searchQuery;
    QList<CityTimezone> m_searchResults;
    QList<CityTimezone> m_placeResults;
    int m_searchSelection = -1;
    QPointer<Gazetteer> m_gazetteer;
    QDateTime m_currentTime;
    QDateTime m_displayDate;
    bool m_launchAtLogin = false;
    QString m_launchAtLoginError;
    bool m_enableHapticFeedback = true;
    bool m_showSettings = false;
    bool m_highContrast = false;
    std::optional<quint32> m_hotkeyKeyCode;
    bool m_hotkeyRefused = false;
    quint32 m_hotkeyModifiers = 0;
    std::optional<QUuid> m_editingTimezoneId;
    QString m_editTimeText;
    QString m_settingsSaveError;
    // The list as last handed to the settings, so that an unchanged list is not written again.
    QList<SavedTimezone> m_timezonesInSettings;
    SchedulingAssistant m_scheduling;

    QTimer m_timer;
    QTimer m_searchDebounce;
};
