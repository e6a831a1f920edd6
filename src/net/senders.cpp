#include "net/senders.h"

#include "net/rpc.h"

namespace {

// Every sender: the name, each argument with its closing blank, then the line.
bool beginSend(const char* command)
{
    if (!pRpcLine)
        return false;
    beginRpcLine(pRpcLine, command);
    return true;
}

void addInt(int value)
{
    appendBounded(pRpcLine, encodeIntArg(value), rpcWorkLen);
}

void addStr(const char* text)
{
    appendBounded(pRpcLine, encodeStrArg(text ? text : ""), rpcWorkLen);
}

void addArg(int value)
{
    addInt(value);
}

void addArg(const char* text)
{
    addStr(text);
}

// Begins the line of a command, appends each argument in order and sends it.
template <class... Args>
int sendCommand(int socket, const char* command, Args... args)
{
    if (!beginSend(command))
        return -100;
    (addArg(args), ...);
    return sendRpcLine(socket, pRpcLine);
}

} // namespace

int sendW(int socket, int i1, int i2, const char* s1)
{
    return sendCommand(socket, "W", i1, i2, s1);
}

int sendEV(int socket, int i1, int i2, int i3, int i4, int i5)
{
    return sendCommand(socket, "EV", i1, i2, i3, i4, i5);
}

int sendM(int socket, int i1, int i2, int i3, int i4, int i5, int i6)
{
    return sendCommand(socket, "M", i1, i2, i3, i4, i5, i6);
}

int sendEN(int socket, int i1, int i2)
{
    return sendCommand(socket, "EN", i1, i2);
}

int sendEO(int socket, int i1)
{
    return sendCommand(socket, "EO", i1);
}

int sendDU(int socket, int i1, int i2)
{
    return sendCommand(socket, "DU", i1, i2);
}

int sendLB(int socket, int i1, int i2)
{
    return sendCommand(socket, "LB", i1, i2);
}

int sendB(int socket, const char* s1)
{
    return sendCommand(socket, "B", s1);
}

int sendID(int socket, int i1, int i2, int i3, int i4)
{
    return sendCommand(socket, "ID", i1, i2, i3, i4);
}

int sendIDF(int socket, int i1, int i2, int i3, int i4)
{
    return sendCommand(socket, "IDF", i1, i2, i3, i4);
}

int sendPI(int socket, int i1, int i2, int i3)
{
    return sendCommand(socket, "PI", i1, i2, i3);
}

int sendDI(int socket, int i1, int i2, int i3)
{
    return sendCommand(socket, "DI", i1, i2, i3);
}

int sendDG(int socket, int i1, int i2, int i3)
{
    return sendCommand(socket, "DG", i1, i2, i3);
}

int sendDP(int socket, int i1, int i2, int i3)
{
    return sendCommand(socket, "DP", i1, i2, i3);
}

int sendMI(int socket, int i1, int i2, int i3)
{
    return sendCommand(socket, "MI", i1, i2, i3);
}

int sendIR(int socket, int i1)
{
    return sendCommand(socket, "IR", i1);
}

int sendMSG(int socket, int i1, const char* s1, int i2)
{
    return sendCommand(socket, "MSG", i1, s1, i2);
}

int sendALI(int socket, int i1)
{
    return sendCommand(socket, "ALI", i1);
}

int sendPMSG(int socket, int i1, int i2, int i3, const char* s1, int i4)
{
    return sendCommand(socket, "PMSG", i1, i2, i3, s1, i4);
}

int sendDAB(int socket, int i1)
{
    return sendCommand(socket, "DAB", i1);
}

int sendAAB(int socket, int i1, int i2)
{
    return sendCommand(socket, "AAB", i1, i2);
}

int sendGI(int socket, int i1, const char* s1)
{
    return sendCommand(socket, "GI", i1, s1);
}

int sendGT(int socket, int i1, int i2, const char* s1)
{
    return sendCommand(socket, "GT", i1, i2, s1);
}

int sendBGT(int socket, int i1, int i2)
{
    return sendCommand(socket, "BGT", i1, i2);
}

int sendAGM(int socket, int i1, int i2)
{
    return sendCommand(socket, "AGM", i1, i2);
}

int sendRGM(int socket, int i1)
{
    return sendCommand(socket, "RGM", i1);
}

int sendGML(int socket, int i1, const char* s1, int i2)
{
    return sendCommand(socket, "GML", i1, s1, i2);
}

int sendPGML(int socket, int i1, int i2, int i3, const char* s1, int i4)
{
    return sendCommand(socket, "PGML", i1, i2, i3, s1, i4);
}

int sendPRV(int socket, int i1)
{
    return sendCommand(socket, "PRV", i1);
}

int sendPRS(int socket, int i1, const char* s1, int i2, const char* s2, int i3, const char* s3, const char* s4)
{
    return sendCommand(socket, "PRS", i1, s1, i2, s2, i3, s3, s4);
}

int sendPRD(int socket, int i1, int i2)
{
    return sendCommand(socket, "PRD", i1, i2);
}

int sendPRE(int socket, int i1, const char* s1)
{
    return sendCommand(socket, "PRE", i1, s1);
}

int sendPRM(int socket, const char* s1, int i1)
{
    return sendCommand(socket, "PRM", s1, i1);
}

int sendPRO(int socket, int i1)
{
    return sendCommand(socket, "PRO", i1);
}

int sendTK(int socket, int i1, int i2, const char* s1, int i3, int i4, int i5)
{
    return sendCommand(socket, "TK", i1, i2, s1, i3, i4, i5);
}

int sendFS(int socket, int i1)
{
    return sendCommand(socket, "FS", i1);
}

int sendPR(int socket, int i1, int i2, int i3)
{
    return sendCommand(socket, "PR", i1, i2, i3);
}

int sendKS(int socket, int i1, int i2, int i3, int i4, int i5)
{
    return sendCommand(socket, "KS", i1, i2, i3, i4, i5);
}

int sendMP(int socket, int i1, int i2)
{
    return sendCommand(socket, "MP", i1, i2);
}

int sendGFL(int socket, int i1)
{
    return sendCommand(socket, "GFL", i1);
}

int sendGPD(int socket, int i1)
{
    return sendCommand(socket, "GPD", i1);
}

int sendGFLI(int socket)
{
    return sendCommand(socket, "GFLI");
}

int sendGPDI(int socket, int i1)
{
    return sendCommand(socket, "GPDI", i1);
}

int sendIH(int socket, int i1, int i2)
{
    return sendCommand(socket, "IH", i1, i2);
}

int sendAC(int socket, int i1, int i2, int i3)
{
    return sendCommand(socket, "AC", i1, i2, i3);
}

int sendACS(int socket, int i1, int i2, int i3)
{
    return sendCommand(socket, "ACS", i1, i2, i3);
}

int sendTU(int socket, int i1, int i2, int i3, const char* s1)
{
    return sendCommand(socket, "TU", i1, i2, i3, s1);
}

int sendTRPL(int socket)
{
    return sendCommand(socket, "TRPL");
}

int sendTRS(int socket, int i1)
{
    return sendCommand(socket, "TRS", i1);
}

int sendTROP(int socket, const char* s1, const char* s2, int i1)
{
    return sendCommand(socket, "TROP", s1, s2, i1);
}

int sendTRCL(int socket)
{
    return sendCommand(socket, "TRCL");
}

int sendTROC(int socket, int i1)
{
    return sendCommand(socket, "TROC", i1);
}

int sendST(int socket, int i1)
{
    return sendCommand(socket, "ST", i1);
}

int sendDT(int socket, int i1)
{
    return sendCommand(socket, "DT", i1);
}

int sendFT(int socket, const char* s1)
{
    return sendCommand(socket, "FT", s1);
}

int sendLVUP(int socket, int i1)
{
    return sendCommand(socket, "LVUP", i1);
}

int sendPLVUP(int socket, int i1, int i2)
{
    return sendCommand(socket, "PLVUP", i1, i2);
}

int sendSKSW(int socket, int i1, int i2)
{
    return sendCommand(socket, "SKSW", i1, i2);
}

int sendPSSW(int socket, int i1, int i2, int i3)
{
    return sendCommand(socket, "PSSW", i1, i2, i3);
}

int sendPOS(int socket)
{
    return sendCommand(socket, "POS");
}

int sendKN(int socket, int i1, const char* s1)
{
    return sendCommand(socket, "KN", i1, s1);
}

int sendWN(int socket, int i1, int i2, int i3, int i4, int i5, const char* s1)
{
    return sendCommand(socket, "WN", i1, i2, i3, i4, i5, s1);
}

int sendSP(int socket, int i1, int i2, int i3)
{
    return sendCommand(socket, "SP", i1, i2, i3);
}

int sendClientLogin(int socket, const char* s1, const char* s2, const char* s3, const char* s4)
{
    return sendCommand(socket, "ClientLogin", s1, s2, s3, s4);
}

int sendCreateNewChar(int socket, int i1, const char* s1, int i2, int i3, int i4, int i5, int i6, int i7, int i8, int i9, int i10, int i11, int i12)
{
    return sendCommand(socket, "CreateNewChar", i1, s1, i2, i3, i4, i5, i6, i7, i8, i9, i10, i11, i12);
}

int sendCharDelete(int socket, int i1)
{
    return sendCommand(socket, "CharDelete", i1);
}

int sendCharLogin(int socket, int i1, int i2, int i3)
{
    return sendCommand(socket, "CharLogin", i1, i2, i3);
}

int sendCharList(int socket)
{
    return sendCommand(socket, "CharList");
}

int sendCharLogout(int socket)
{
    return sendCommand(socket, "CharLogout");
}

int sendCharLoginGate(int socket)
{
    return sendCommand(socket, "CharLoginGate");
}

int sendEcho(int socket, const char* s1)
{
    return sendCommand(socket, "Echo", s1);
}

int sendFC(int socket)
{
    return sendCommand(socket, "FC");
}

int sendCH(int socket, int i1)
{
    return sendCommand(socket, "CH", i1);
}
