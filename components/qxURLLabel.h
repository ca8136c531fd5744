#pragma once
// TqxURLLabel: a label that looks and acts like a hyperlink. Its caption is an address; a click
// asks the desktop to open it, with the prefix of Protocol in front unless the caption already
// begins with exactly that prefix (letter case counts).
#include <QLabel>
#include <array>
#include <functional>

enum TInternetProtocol { ipMail, ipWWW, ipFTP, ipFILE };

inline constexpr std::array<const char*, 4> ProtocolPrefixes = {"mailto:", "http://", "ftp://",
                                                                "file:"};

class TqxURLLabel : public QLabel {
public:
    // Hand cursor, ipWWW, blue underlined font, auto-size on.
    explicit TqxURLLabel(QWidget* Owner = nullptr);

    TInternetProtocol Protocol = ipWWW;

    QString Caption() const { return text(); }
    void SetCaption(const QString& Caption);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);

    // The address a click opens: the caption with the protocol prefix where it lacks one.
    QString Address() const;
    // What a click does: nothing while disabled; otherwise the click event, then the desktop
    // is asked to open Address (its answer is not examined).
    virtual void Click();

    std::function<void()> OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    bool FAutoSize = true;
};
