#pragma once

// A data-exchange service played from bytes: every connection made while it is installed
// writes into `written` and reads `reply` line by line. The reply's end is the service's
// orderly close; a last line without its LF is a line broken off, as over the network.

#include "comm/ServiceExchange.h"

#include <QByteArray>
#include <QList>

#include <memory>

class TScriptedService {
public:
    TScriptedService()
    {
        SetServiceConnectionFactory([this](const TExchangeSettings& s) {
            settings = s;
            return std::make_unique<Connection>(this);
        });
    }
    ~TScriptedService() { SetServiceConnectionFactory({}); }
    TScriptedService(const TScriptedService&) = delete;
    TScriptedService& operator=(const TScriptedService&) = delete;

    QByteArray reply;           // what the service answers
    bool refuse = false;        // the connection is refused
    int connects = 0;           // connections asked for
    QList<QByteArray> written;  // each connection's request bytes
    TExchangeSettings settings; // the settings of the last connection

private:
    class Connection : public IServiceConnection {
    public:
        explicit Connection(TScriptedService* AOwner) : m_owner(AOwner) {}
        void Connect() override
        {
            ++m_owner->connects;
            if (m_owner->refuse)
                throw EServiceExchange(EServiceExchange::Stage::Connect, QStringLiteral("refused"));
            m_owner->written.append(QByteArray());
            m_rest = m_owner->reply;
        }
        void Write(const QByteArray& ABytes) override { m_owner->written.last() += ABytes; }
        QByteArray ReadLine() override
        {
            const qsizetype lf = m_rest.indexOf('\n');
            if (lf < 0)
                throw EServiceExchange(EServiceExchange::Stage::Exchange, QStringLiteral("closed"), m_rest.isEmpty());
            QByteArray line = m_rest.left(lf);
            m_rest.remove(0, lf + 1);
            if (line.endsWith('\r'))
                line.chop(1);
            return line;
        }

    private:
        TScriptedService* m_owner;
        QByteArray m_rest;
    };
};
