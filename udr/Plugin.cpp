// The engine plugin (UDR module "velmar_udr") that gives the system database its server
// file procedures and the file-transfer database its two file functions:
//
//   FILEOPERATION (MODE, FILEPATH1, FILEPATH2) RETURNS (WBOOL)  'velmar_udr!file_operation'
//   DIRECTORYTEST (MODE, FILEPATH1) RETURNS (WBOOL)             'velmar_udr!directory_test'
//   LONGTOSHORTFILENAME (LONGNAME) RETURNS (SHORTNAME)           'velmar_udr!long_to_short_file_name'
//   SP_FILETOBLOB (FILEPATH) RETURNS BLOB                         'velmar_udr!file_to_blob'
//   SP_BLOBTOFILE (FILEPATH, CONTENT) RETURNS BLOB                'velmar_udr!blob_to_file'
//
// The procedures answer one row; WBOOL is 1 for success or existence and 0 for anything
// else (a refused path, an unknown mode, a failed operation). The functions raise an
// error that says what went wrong, so that a transfer never looks done when it is not.
// The parameters are taken as the declarations in the schema give them (text parameters,
// an integer WBOOL, BLOBs); a declaration of other types is reported when the routine is
// called. What the file work allows is in ServerFiles.h.

#include "udr/ServerFiles.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

using namespace Firebird;

namespace {

using Status = ThrowStatusWrapper;

// Reports `text` as the routine's error.
void raise(Status* status, const std::string& text)
{
    const ISC_STATUS vector[] = {isc_arg_gds, isc_random, isc_arg_string, reinterpret_cast<ISC_STATUS>(text.c_str()),
                                 isc_arg_end};
    status->setErrors(vector);
}

// Runs `body` and turns what it throws into the routine's error.
template <typename F>
void guarded(Status* status, const char* routine, F&& body)
{
    try {
        body();
    } catch (const FbException&) {
        throw;
    } catch (const std::exception& e) {
        raise(status, std::string(routine) + ": " + e.what());
    } catch (...) {
        raise(status, std::string(routine) + ": unexpected failure");
    }
}

template <typename T>
class Released {
public:
    explicit Released(T* p) : m_p(p) {}
    ~Released()
    {
        if (m_p)
            m_p->release();
    }
    Released(const Released&) = delete;
    Released& operator=(const Released&) = delete;
    T* operator->() const { return m_p; }
    T* get() const { return m_p; }

private:
    T* m_p;
};

// Where one parameter sits in a message.
struct Slot {
    unsigned type = 0;
    unsigned length = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

class DeclarationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The slots of a message, checked against the types the routine takes.
std::vector<Slot> slots(Status* status, IMessageMetadata* meta, const std::vector<unsigned>& wanted, const char* what)
{
    Released<IMessageMetadata> m(meta);
    if (m->getCount(status) != wanted.size())
        throw DeclarationError(std::string("the ") + what + " are not declared as this module takes them");
    std::vector<Slot> out;
    for (unsigned i = 0; i < wanted.size(); ++i) {
        Slot s{m->getType(status, i) & ~1u, m->getLength(status, i), m->getOffset(status, i),
               m->getNullOffset(status, i)};
        const bool isText = s.type == SQL_VARYING || s.type == SQL_TEXT;
        const bool fits = wanted[i] == SQL_VARYING ? isText
                          : wanted[i] == SQL_LONG  ? s.type == SQL_LONG && m->getScale(status, i) == 0
                                                   : s.type == wanted[i];
        if (!fits)
            throw DeclarationError(std::string("the ") + what + " are not declared as this module takes them");
        out.push_back(s);
    }
    return out;
}

// Reads where the parameters and results sit; answers why they do not fit, or empty. The
// routine reports it when it is called: an error raised while the engine makes the routine
// leaves the caller's transaction marked as in use (seen with Firebird 3.0.11).
std::string readDeclaration(Status* status, IRoutineMetadata* metadata, const std::vector<unsigned>& inputs,
                            const std::vector<unsigned>& outputs, std::vector<Slot>& in, std::vector<Slot>& out)
{
    try {
        in = slots(status, metadata->getInputMetadata(status), inputs, "parameters");
        out = slots(status, metadata->getOutputMetadata(status), outputs, "results");
        return {};
    } catch (const DeclarationError& e) {
        return e.what();
    } catch (const FbException&) {
        status->init();
        return "the declaration cannot be read";
    }
}

bool isNull(const unsigned char* msg, const Slot& s)
{
    return *reinterpret_cast<const ISC_SHORT*>(msg + s.nullOffset) != 0;
}

// A text parameter; NULL reads as empty.
std::string text(const unsigned char* msg, const Slot& s)
{
    if (isNull(msg, s))
        return {};
    const unsigned char* p = msg + s.offset;
    if (s.type == SQL_VARYING) {
        ISC_USHORT len;
        std::memcpy(&len, p, sizeof len);
        return std::string(reinterpret_cast<const char*>(p + sizeof len), len);
    }
    std::string v(reinterpret_cast<const char*>(p), s.length);
    v.erase(v.find_last_not_of(' ') + 1);
    return v;
}

void setNull(unsigned char* msg, const Slot& s, bool null)
{
    const ISC_SHORT flag = null ? -1 : 0;
    std::memcpy(msg + s.nullOffset, &flag, sizeof flag);
}

void setInteger(unsigned char* msg, const Slot& s, ISC_LONG v)
{
    std::memcpy(msg + s.offset, &v, sizeof v);
    setNull(msg, s, false);
}

void setText(unsigned char* msg, const Slot& s, const std::string& v)
{
    if (s.type == SQL_VARYING) {
        if (v.size() > s.length)
            throw std::length_error("the answer is longer than its column");
        const ISC_USHORT len = static_cast<ISC_USHORT>(v.size());
        std::memcpy(msg + s.offset, &len, sizeof len);
        std::memcpy(msg + s.offset + sizeof len, v.data(), v.size());
    } else {
        if (v.size() > s.length)
            throw std::length_error("the answer is longer than its column");
        std::memset(msg + s.offset, ' ', s.length);
        std::memcpy(msg + s.offset, v.data(), v.size());
    }
    setNull(msg, s, false);
}

serverfiles::Guard guardOf(IExternalContext* context)
{
    const char* db = context->getDatabaseName();
    return serverfiles::Guard{db ? db : ""};
}

// ---------------------------------------------------------------------------------------
// Selectable procedures of one row.

// The parameter types of a procedure and how it fills its row from its inputs.
struct FileOperationSpec {
    static constexpr const char* name = "FILEOPERATION";
    static std::vector<unsigned> inputs() { return {SQL_VARYING, SQL_VARYING, SQL_VARYING}; }
    static std::vector<unsigned> outputs() { return {SQL_LONG}; }
    static void run(IExternalContext* context, const unsigned char* in, const std::vector<Slot>& is, unsigned char* out,
                    const std::vector<Slot>& os)
    {
        const bool ok = serverfiles::fileOperation(text(in, is[0]), text(in, is[1]), text(in, is[2]), guardOf(context));
        setInteger(out, os[0], ok ? 1 : 0);
    }
};

struct DirectoryTestSpec {
    static constexpr const char* name = "DIRECTORYTEST";
    static std::vector<unsigned> inputs() { return {SQL_VARYING, SQL_VARYING}; }
    static std::vector<unsigned> outputs() { return {SQL_LONG}; }
    static void run(IExternalContext* context, const unsigned char* in, const std::vector<Slot>& is, unsigned char* out,
                    const std::vector<Slot>& os)
    {
        const bool ok = serverfiles::directoryTest(text(in, is[0]), text(in, is[1]), guardOf(context));
        setInteger(out, os[0], ok ? 1 : 0);
    }
};

struct LongToShortSpec {
    static constexpr const char* name = "LONGTOSHORTFILENAME";
    static std::vector<unsigned> inputs() { return {SQL_VARYING}; }
    static std::vector<unsigned> outputs() { return {SQL_VARYING}; }
    static void run(IExternalContext*, const unsigned char* in, const std::vector<Slot>& is, unsigned char* out,
                    const std::vector<Slot>& os)
    {
        if (isNull(in, is[0]))
            setNull(out, os[0], true);
        else
            setText(out, os[0], serverfiles::longToShortFileName(text(in, is[0])));
    }
};

template <typename Spec>
class OneRowProcedure final : public IExternalProcedureImpl<OneRowProcedure<Spec>, Status> {
public:
    OneRowProcedure(Status* status, IRoutineMetadata* metadata)
        : m_declarationError(readDeclaration(status, metadata, Spec::inputs(), Spec::outputs(), m_in, m_out))
    {
    }

    void dispose() { delete this; }

    void getCharSet(Status*, IExternalContext*, char*, unsigned) {}

    // No result set: the engine answers the one row the message holds.
    IExternalResultSet* open(Status* status, IExternalContext* context, void* in, void* out)
    {
        guarded(status, Spec::name, [&] {
            if (!m_declarationError.empty())
                throw DeclarationError(m_declarationError);
            Spec::run(context, static_cast<const unsigned char*>(in), m_in, static_cast<unsigned char*>(out), m_out);
        });
        return nullptr;
    }

private:
    std::vector<Slot> m_in;
    std::vector<Slot> m_out;
    std::string m_declarationError;
};

template <typename Spec>
class ProcedureFactory final : public IUdrProcedureFactoryImpl<ProcedureFactory<Spec>, Status> {
public:
    void dispose() {} // a static instance

    void setup(Status*, IExternalContext*, IRoutineMetadata*, IMetadataBuilder*, IMetadataBuilder*) {}

    IExternalProcedure* newItem(Status* status, IExternalContext*, IRoutineMetadata* metadata)
    {
        return new OneRowProcedure<Spec>(status, metadata);
    }
};

// ---------------------------------------------------------------------------------------
// The file-transfer functions.

// Gives up a BLOB after a failure, keeping the failure's own error.
void cancelBlob(IExternalContext* context, IBlob* blob)
{
    IStatus* s = context->getMaster()->getStatus();
    CheckStatusWrapper st(s);
    blob->cancel(&st); // releases the BLOB when it succeeds
    if (st.getState() & IStatus::STATE_ERRORS)
        blob->release();
    s->dispose();
}

struct FileToBlobSpec {
    static constexpr const char* name = "SP_FILETOBLOB";
    static std::vector<unsigned> inputs() { return {SQL_VARYING}; }
    static std::vector<unsigned> outputs() { return {SQL_BLOB}; }

    // The content of a file of the server as a new BLOB.
    static void run(Status* status, IExternalContext* context, const unsigned char* in, const std::vector<Slot>& is,
                    unsigned char* out, const std::vector<Slot>& os)
    {
        const std::string path = text(in, is[0]);
        Released<IAttachment> att(context->getAttachment(status));
        Released<ITransaction> tra(context->getTransaction(status));
        ISC_QUAD id{};
        IBlob* blob = att->createBlob(status, tra.get(), &id, 0, nullptr);
        try {
            serverfiles::readFile(path, [&](const char* data, std::size_t n) {
                blob->putSegment(status, static_cast<unsigned>(n), data);
            });
            blob->close(status);
        } catch (...) {
            cancelBlob(context, blob);
            throw;
        }
        std::memcpy(out + os[0].offset, &id, sizeof id);
        setNull(out, os[0], false);
    }
};

struct BlobToFileSpec {
    static constexpr const char* name = "SP_BLOBTOFILE";
    static std::vector<unsigned> inputs() { return {SQL_VARYING, SQL_BLOB}; }
    static std::vector<unsigned> outputs() { return {SQL_BLOB}; }

    // Writes the BLOB into a file of the server and answers the BLOB. A NULL content is an
    // error: writing nothing would leave whatever file had the name before for the caller
    // to use.
    static void run(Status* status, IExternalContext* context, const unsigned char* in, const std::vector<Slot>& is,
                    unsigned char* out, const std::vector<Slot>& os)
    {
        const std::string path = text(in, is[0]);
        if (isNull(in, is[1]))
            throw std::runtime_error("no content to write to \"" + path + "\"");
        ISC_QUAD id{};
        std::memcpy(&id, in + is[1].offset, sizeof id);
        Released<IAttachment> att(context->getAttachment(status));
        Released<ITransaction> tra(context->getTransaction(status));
        IBlob* blob = att->openBlob(status, tra.get(), &id, 0, nullptr);
        try {
            bool end = false;
            serverfiles::writeFile(path, guardOf(context), [&](char* buf, std::size_t size) {
                std::size_t filled = 0;
                while (!end && filled < size) {
                    unsigned got = 0;
                    const unsigned want = static_cast<unsigned>(std::min<std::size_t>(size - filled, 65535));
                    if (blob->getSegment(status, want, buf + filled, &got) == IStatus::RESULT_NO_DATA)
                        end = true;
                    filled += got;
                }
                return filled;
            });
            blob->close(status);
        } catch (...) {
            cancelBlob(context, blob);
            throw;
        }
        std::memcpy(out + os[0].offset, &id, sizeof id);
        setNull(out, os[0], false);
    }
};

template <typename Spec>
class Function final : public IExternalFunctionImpl<Function<Spec>, Status> {
public:
    Function(Status* status, IRoutineMetadata* metadata)
        : m_declarationError(readDeclaration(status, metadata, Spec::inputs(), Spec::outputs(), m_in, m_out))
    {
    }

    void dispose() { delete this; }

    void getCharSet(Status*, IExternalContext*, char*, unsigned) {}

    void execute(Status* status, IExternalContext* context, void* in, void* out)
    {
        guarded(status, Spec::name, [&] {
            if (!m_declarationError.empty())
                throw DeclarationError(m_declarationError);
            Spec::run(status, context, static_cast<const unsigned char*>(in), m_in, static_cast<unsigned char*>(out),
                      m_out);
        });
    }

private:
    std::vector<Slot> m_in;
    std::vector<Slot> m_out;
    std::string m_declarationError;
};

template <typename Spec>
class FunctionFactory final : public IUdrFunctionFactoryImpl<FunctionFactory<Spec>, Status> {
public:
    void dispose() {} // a static instance

    void setup(Status*, IExternalContext*, IRoutineMetadata*, IMetadataBuilder*, IMetadataBuilder*) {}

    IExternalFunction* newItem(Status* status, IExternalContext*, IRoutineMetadata* metadata)
    {
        return new Function<Spec>(status, metadata);
    }
};

ProcedureFactory<FileOperationSpec> fileOperationFactory;
ProcedureFactory<DirectoryTestSpec> directoryTestFactory;
ProcedureFactory<LongToShortSpec> longToShortFactory;
FunctionFactory<FileToBlobSpec> fileToBlobFactory;
FunctionFactory<BlobToFileSpec> blobToFileFactory;

// Tells the engine when the module goes away without the engine unloading it.
class UnloadDetector {
public:
    explicit UnloadDetector(FB_BOOLEAN* theirFlag) : m_theirFlag(theirFlag) {}
    ~UnloadDetector()
    {
        if (!myFlag)
            *m_theirFlag = FB_TRUE;
    }
    UnloadDetector(const UnloadDetector&) = delete;
    UnloadDetector& operator=(const UnloadDetector&) = delete;
    FB_BOOLEAN myFlag = FB_FALSE;

private:
    FB_BOOLEAN* m_theirFlag;
};

} // namespace

// The module's entry point: the UDR engine calls it once when it loads the module.
extern "C" FB_DLL_EXPORT FB_BOOLEAN* FB_UDR_PLUGIN_ENTRY_POINT(IStatus* status, FB_BOOLEAN* theirUnloadFlag,
                                                               IUdrPlugin* udrPlugin)
{
    CheckStatusWrapper st(status);
    const auto ok = [&] { return (st.getState() & IStatus::STATE_ERRORS) == 0; };
    udrPlugin->registerProcedure(&st, "file_operation", &fileOperationFactory);
    if (ok())
        udrPlugin->registerProcedure(&st, "directory_test", &directoryTestFactory);
    if (ok())
        udrPlugin->registerProcedure(&st, "long_to_short_file_name", &longToShortFactory);
    if (ok())
        udrPlugin->registerFunction(&st, "file_to_blob", &fileToBlobFactory);
    if (ok())
        udrPlugin->registerFunction(&st, "blob_to_file", &blobToFileFactory);
    static UnloadDetector detector(theirUnloadFlag);
    return &detector.myFlag;
}
