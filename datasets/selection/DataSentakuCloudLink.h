#pragma once
// The cloud-share calls of the data-selection dialog: the receive of a cloud-shared data
// set into its folder, the update of its area afterwards and the send into its area.

#include <QString>

#include <memory>

class QWidget;

// Each answers 0 when done and 1 to 9 when not done or failed (the call has said why).
class TDataSentakuCloudLink {
public:
    virtual ~TDataSentakuCloudLink() = default;
    // Receives the cloud copy of the data set into folder AJdataPath.
    virtual int Cloud_Jyusin(const QString& AJdataPath, int AiNinsyou, int AiCopy) = 0;
    // Marks the area of the data set in folder ASdataPath up to date.
    virtual int Cloud_Kousin(const QString& ASdataPath) = 0;
    // Sends the data set in folder ASdataPath to its cloud-share area.
    virtual int Cloud_Sousin(const QString& ASdataPath, const QString& ASCaption, int AiNinsyou) = 0;
};

// The program's link: the communication form, made with AOwner as its owner for each call.
std::unique_ptr<TDataSentakuCloudLink> newDataTusinCloudLink(QWidget* AOwner);
