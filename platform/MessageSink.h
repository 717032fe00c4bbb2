#pragma once

// The one way every message of the program reaches the operator, and its request.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QWidget;

namespace platform {

// Every message box of the program goes through one sink: a program with screens shows
// dialogs (the screens' plain message box, or the one it installs), tests install a scripted
// one that records each message and answers it, a program without screens writes them out.

enum class MessageKind { Information, Warning, Error, Confirmation, Custom };

// Button and result codes; the numbers are those of the platform's modal results.
enum MessageButton : int {
    MbNone = 0,
    MbOk = 1,
    MbCancel = 2,
    MbAbort = 3,
    MbRetry = 4,
    MbIgnore = 5,
    MbYes = 6,
    MbNo = 7,
    MbClose = 8,
    MbHelp = 9, // a help button closes nothing: pressing it answers no result
    MbAll = 12,
    MbNoToAll = 13,
    MbYesToAll = 14,
};

// One line of a message laid out line by line, with its own colour and an optional link.
struct MessageLine {
    QString text;
    int color = 0; // $BBGGRR as the settings carry colours; 0 is black
    QString link;  // when set, the line opens this address when clicked
};

struct MessageRequest {
    MessageKind kind = MessageKind::Information;
    QString caption;                // empty: the application's title
    QString text;                   // "\r" and "\n" both break lines
    QString detail;                 // extra text (error details), may be empty
    std::vector<int> buttons{MbOk}; // in the order shown
    int defaultButton = MbNone;     // MbNone: the first button
    int escapeResult = MbCancel;    // what Escape or closing the window answers
    QWidget* parent = nullptr;
    // Optional consent check box: while it is unchecked the OK/Yes button (with
    // `consentGates`) is disabled; `consentChecked` is its state when the message shows,
    // and when `consentResult` is set the sink writes the state it had at the end there.
    QString consentText;
    bool consentGates = true;
    bool consentChecked = false;
    bool* consentResult = nullptr;
    // The rich form: when not empty, the message line by line (`text` then holds the
    // same lines joined by "\r"), and the captions that replace the standard caption of
    // the shown buttons by position (an empty caption keeps the standard one).
    std::vector<MessageLine> lines;
    QStringList buttonCaptions;
    // Optional extra lines shown as links (opened with the desktop's handler).
    QStringList links;
    // Which caller asked (for logs and tests), e.g. "TDM.fnAccDefConnected".
    QString tag;
};

class MessageSink {
public:
    virtual ~MessageSink() = default;
    // Shows the message modally and returns the pressed button's code.
    virtual int show(const MessageRequest& request) = 0;
};

// The sink in use: the installed one, else the program's plain sink, else the error
// output (each message written as a line, answered as closed: its escapeResult).
MessageSink& messageSink();
// Installs `sink` (not owned); nullptr restores the plain sink.
void setMessageSink(MessageSink* sink);
// The plain sink of a program with screens (the plain message box, set by the screens'
// start-up), not owned; nullptr: the error output.
void setPlainMessageSink(MessageSink* sink);

// Shorthands.
int showMessage(MessageKind kind, const QString& text, std::vector<int> buttons = {MbOk}, int defaultButton = MbNone,
                QWidget* parent = nullptr);

} // namespace platform
