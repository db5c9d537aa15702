#pragma once

#include <QPointF>
#include <QRectF>
#include <optional>

// The press that hid the panel on its way to the tray icon. A tray host reports the click on the icon
// when the button comes up, however long it was held: that report belongs to the same press and must
// not open the panel again. Times are milliseconds on one monotonic clock.
class OutsideClick
{
public:
    // A report this soon after the release (or, where no release is seen, after the press) is the
    // same click.
    static constexpr qint64 window = 400;

    // The panel hid on a press (at `where` on the screen, where it is known). `releaseFollows`: the
    // button's release will be reported.
    void pressed(qint64 at, bool releaseFollows, std::optional<QPointF> where = std::nullopt);
    void released(qint64 at);
    // Whether a release is still awaited.
    bool awaitsRelease() const { return m_pressedAt && m_releaseFollows && !m_releasedAt; }
    // Whether a click reported now is that press; it is taken either way. A click reported on a known
    // place (`on`, the top-bar button) is another one when the press was seen elsewhere.
    bool takeIfSameClick(qint64 at, const std::optional<QRectF> &on = std::nullopt);
    void clear() { *this = {}; }

private:
    std::optional<qint64> m_pressedAt;
    std::optional<qint64> m_releasedAt;
    std::optional<QPointF> m_where;
    bool m_releaseFollows = false;
};
