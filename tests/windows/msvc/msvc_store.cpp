// A store built as the vendor's is: CTabulor compiled for the Microsoft ABI and
// exported with its class, so that its virtual table is ??_7CTabulor@@6B@. It knows
// one device, and answers only lookups made as the library must make them: into a
// zero-filled buffer of 256 bytes. No runtime library: it runs no code at load.
namespace {

struct Value {
    const char* key;
    const char* value;
};

constexpr const char* kPnpid = "PCI\\VEN_F00D&DEV_0001";
constexpr const char* kName = "Microsoft ABI Capture";

constexpr Value kValues[] = {
    {"StreamEngineName", "MSVC Stream Engine"},
    {"AudioStreamEngineName", "MSVC Audio Engine"},
    {"ColorFormulaPattern", "-1"},
    {"SupportVideoFormat", "0x1F"},
    {"DevicePtsCorrection", "5"},
    {"SdiSource", "1"},
    {"IgnoreOriginalPts", "0"},
    {"DeviceType", "General Capture"},
    {"NoCrossbar", "TRUE"},
    {"DeviceApiType", "QT430DEVICEAPI"},
    {"Latency", "H264_1920x1080>80;MJPG_1280x720>33"},
};

constexpr int kBufferSize = 256;

bool Same(const char* a, const char* b) {
    if (a == nullptr || b == nullptr) return false;
    while (*a != '\0' && *a == *b) ++a, ++b;
    return *a == *b;
}

bool Zeroed(const char* buffer, int size) {
    for (int i = 0; i < size; ++i) {
        if (buffer[i] != '\0') return false;
    }
    return true;
}

bool Answer(bool known, const char* key, char* buffer, int size) {
    if (!known || size != kBufferSize || !Zeroed(buffer, size)) return false;
    for (const Value& entry : kValues) {
        if (!Same(entry.key, key)) continue;
        int length = 0;
        for (; entry.value[length] != '\0' && length < size - 1; ++length) {
            buffer[length] = entry.value[length];
        }
        return true;
    }
    return false;
}

}  // namespace

class __declspec(dllexport) CTabulor {
  public:
    virtual void Reserved();
    virtual bool GetValueByPnpid(char* pnpid, const char* key, char* buffer, int size);
    virtual bool GetValueByName(char* name, const char* key, char* buffer, int size);
};

void CTabulor::Reserved() {}

bool CTabulor::GetValueByPnpid(char* pnpid, const char* key, char* buffer, int size) {
    return Answer(Same(pnpid, kPnpid), key, buffer, size);
}

bool CTabulor::GetValueByName(char* name, const char* key, char* buffer, int size) {
    return Answer(Same(name, kName), key, buffer, size);
}
