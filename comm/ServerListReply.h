#pragma once

// The list reply of the data-exchange service (requests 1721 and 1726) read into the
// communication form's per-folder texts: the FTP server and password of the package
// transfers, then ten folder or area blocks. Kept apart from the form so that the reply's
// reading can be exercised on its own.

#include <QString>

#include <array>

class TServiceExchange;

constexpr int kServerListFolders = 10;
using TServerFolderTexts = std::array<QString, kServerListFolders>;

// Where the reply's values go. The texts are updated in place, folder by folder, as the
// reply is read: a filled folder sets the texts its lines carry and leaves the others as
// they were, an empty folder clears every text but its name.
struct TServerListFields {
    QString& FtpAdd;
    QString& FtpPass;
    TServerFolderTexts& FolName;
    TServerFolderTexts& DataName;
    TServerFolderTexts& KaikeiNend;
    TServerFolderTexts& StaKikan;
    TServerFolderTexts& StaKikan2;
    TServerFolderTexts& EndKikan;
    TServerFolderTexts& EndKikan2;
    TServerFolderTexts& UpDay;
    TServerFolderTexts& UpDay2;
    TServerFolderTexts& WpDay;
    TServerFolderTexts& PasWord;
    TServerFolderTexts& DataVer;
    TServerFolderTexts& DnDay;
    TServerFolderTexts& DnDay2;
    TServerFolderTexts& DataShare;
    TServerFolderTexts& OpName;
    TServerFolderTexts& PcName;
};

// Reads the rest of a list reply whose result was "000" from AExchange: the FTP lines and
// ten blocks of 9 lines (relay folders) or 12 lines (cloud areas, ACloud). ANengoSwitch 0
// shows the dates as the service writes them, any other value as the era's slash dates.
// Raises what the exchange raises, and EServiceReply for a value that cannot be read
// (bad Base64, a date that does not convert); the folders read before keep their texts.
void ReadServerList(TServiceExchange& AExchange, bool ACloud, int ANengoSwitch, const TServerListFields& AInto);
