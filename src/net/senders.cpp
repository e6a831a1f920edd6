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

} // namespace

int sendW(int socket, int i1, int i2, const char* s1)
{
    if (!beginSend("W"))
        return -100;
    addInt(i1);
    addInt(i2);
    addStr(s1);
    return sendRpcLine(socket, pRpcLine);
}

int sendEV(int socket, int i1, int i2, int i3, int i4, int i5)
{
    if (!beginSend("EV"))
        return -100;
    addInt(i1);
    addInt(i2);
    addInt(i3);
    addInt(i4);
    addInt(i5);
    return sendRpcLine(socket, pRpcLine);
}

int sendM(int socket, int i1, int i2, int i3, int i4, int i5, int i6)
{
    if (!beginSend("M"))
        return -100;
    addInt(i1);
    addInt(i2);
    addInt(i3);
    addInt(i4);
    addInt(i5);
    addInt(i6);
    return sendRpcLine(socket, pRpcLine);
}

int sendEN(int socket, int i1, int i2)
{
    if (!beginSend("EN"))
        return -100;
    addInt(i1);
    addInt(i2);
    return sendRpcLine(socket, pRpcLine);
}

int sendEO(int socket, int i1)
{
    if (!beginSend("EO"))
        return -100;
    addInt(i1);
    return sendRpcLine(socket, pRpcLine);
}

int sendDU(int socket, int i1, int i2)
{
    if (!beginSend("DU"))
        return -100;
    addInt(i1);
    addInt(i2);
    return sendRpcLine(socket, pRpcLine);
}

int sendLB(int socket, int i1, int i2)
{
    if (!beginSend("LB"))
        return -100;
    addInt(i1);
    addInt(i2);
    return sendRpcLine(socket, pRpcLine);
}

int sendB(int socket, const char* s1)
{
    if (!beginSend("B"))
        return -100;
    addStr(s1);
    return sendRpcLine(socket, pRpcLine);
}

int sendID(int socket, int i1, int i2, int i3, int i4)
{
    if (!beginSend("ID"))
        return -100;
    addInt(i1);
    addInt(i2);
    addInt(i3);
    addInt(i4);
    return sendRpcLine(socket, pRpcLine);
}

int sendIDF(int socket, int i1, int i2, int i3, int i4)
{
    if (!beginSend("IDF"))
        return -100;
    addInt(i1);
    addInt(i2);
    addInt(i3);
    addInt(i4);
    return sendRpcLine(socket, pRpcLine);
}

int sendPI(int socket, int i1, int i2, int i3)
{
    if (!beginSend("PI"))
        return -100;
    addInt(i1);
    addInt(i2);
    addInt(i3);
    return sendRpcLine(socket, pRpcLine);
}

int sendDI(int socket, int i1, int i2, int i3)
{
    if (!beginSend("DI"))
        return -100;
    addInt(i1);
    addInt(i2);
    addInt(i3);
    return sendRpcLine(socket, pRpcLine);
}

int sendDG(int socket, int i1, int i2, int i3)
{
    if (!beginSend("DG"))
        return -100;
    addInt(i1);
    addInt(i2);
    addInt(i3);
    return sendRpcLine(socket, pRpcLine);
}

int sendDP(int socket, int i1, int i2, int i3)
{
    if (!beginSend("DP"))
        return -100;
    addInt(i1);
    addInt(i2);
    addInt(i3);
    return sendRpcLine(socket, pRpcLine);
}

int sendMI(int socket, int i1, int i2, int i3)
{
    if (!beginSend("MI"))
        return -100;
    addInt(i1);
    addInt(i2);
    addInt(i3);
    return sendRpcLine(socket, pRpcLine);
}

int sendIR(int socket, int i1)
{
    if (!beginSend("IR"))
        return -100;
    addInt(i1);
    return sendRpcLine(socket, pRpcLine);
}

int sendMSG(int socket, int i1, const char* s1, int i2)
{
    if (!beginSend("MSG"))
        return -100;
    addInt(i1);
    addStr(s1);
    addInt(i2);
    return sendRpcLine(socket, pRpcLine);
}

int sendALI(int socket, int i1)
{
    if (!beginSend("ALI"))
        return -100;
    addInt(i1);
    return sendRpcLine(socket, pRpcLine);
}

int sendPMSG(int socket, int i1, int i2, int i3, const char* s1, int i4)
{
    if (!beginSend("PMSG"))
        return -100;
    addInt(i1);
    addInt(i2);
    addInt(i3);
    addStr(s1);
    addInt(i4);
    return sendRpcLine(socket, pRpcLine);
}

int sendDAB(int socket, int i1)
{
    if (!beginSend("DAB"))
        return -100;
    addInt(i1);
    return sendRpcLine(socket, pRpcLine);
}

int sendAAB(int socket, int i1, int i2)
{
    if (!beginSend("AAB"))
        return -100;
    addInt(i1);
    addInt(i2);
    return sendRpcLine(socket, pRpcLine);
}

int sendGI(int socket, int i1, const char* s1)
{
    if (!beginSend("GI"))
        return -100;
    addInt(i1);
    addStr(s1);
    return sendRpcLine(socket, pRpcLine);
}

int sendGT(int socket, int i1, int i2, const char* s1)
{
    if (!beginSend("GT"))
        return -100;
    addInt(i1);
    addInt(i2);
    addStr(s1);
    return sendRpcLine(socket, pRpcLine);
}

int sendBGT(int socket, int i1, int i2)
{
    if (!beginSend("BGT"))
        return -100;
    addInt(i1);
    addInt(i2);
    return sendRpcLine(socket, pRpcLine);
}

int sendAGM(int socket, int i1, int i2)
{
    if (!beginSend("AGM"))
        return -100;
    addInt(i1);
    addInt(i2);
    return sendRpcLine(socket, pRpcLine);
}

int sendRGM(int socket, int i1)
{
    if (!beginSend("RGM"))
        return -100;
    addInt(i1);
    return sendRpcLine(socket, pRpcLine);
}

int sendGML(int socket, int i1, const char* s1, int i2)
{
    if (!beginSend("GML"))
        return -100;
    addInt(i1);
    addStr(s1);
    addInt(i2);
    return sendRpcLine(socket, pRpcLine);
}

int sendPGML(int socket, int i1, int i2, int i3, const char* s1, int i4)
{
    if (!beginSend("PGML"))
        return -100;
    addInt(i1);
    addInt(i2);
    addInt(i3);
    addStr(s1);
    addInt(i4);
    return sendRpcLine(socket, pRpcLine);
}

int sendPRV(int socket, int i1)
{
    if (!beginSend("PRV"))
        return -100;
    addInt(i1);
    return sendRpcLine(socket, pRpcLine);
}

int sendPRS(int socket, int i1, const char* s1, int i2, const char* s2, int i3, const char* s3, const char* s4)
{
    if (!beginSend("PRS"))
        return -100;
    addInt(i1);
    addStr(s1);
    addInt(i2);
    addStr(s2);
    addInt(i3);
    addStr(s3);
    addStr(s4);
    return sendRpcLine(socket, pRpcLine);
}

int sendPRD(int socket, int i1, int i2)
{
    if (!beginSend("PRD"))
        return -100;
    addInt(i1);
    addInt(i2);
    return sendRpcLine(socket, pRpcLine);
}

int sendPRE(int socket, int i1, const char* s1)
{
    if (!beginSend("PRE"))
        return -100;
    addInt(i1);
    addStr(s1);
    return sendRpcLine(socket, pRpcLine);
}

int sendPRM(int socket, const char* s1, int i1)
{
    if (!beginSend("PRM"))
        return -100;
    addStr(s1);
    addInt(i1);
    return sendRpcLine(socket, pRpcLine);
}

int sendPRO(int socket, int i1)
{
    if (!beginSend("PRO"))
        return -100;
    addInt(i1);
    return sendRpcLine(socket, pRpcLine);
}

int sendTK(int socket, int i1, int i2, const char* s1, int i3, int i4, int i5)
{
    if (!beginSend("TK"))
        return -100;
    addInt(i1);
    addInt(i2);
    addStr(s1);
    addInt(i3);
    addInt(i4);
    addInt(i5);
    return sendRpcLine(socket, pRpcLine);
}

int sendFS(int socket, int i1)
{
    if (!beginSend("FS"))
        return -100;
    addInt(i1);
    return sendRpcLine(socket, pRpcLine);
}

int sendPR(int socket, int i1, int i2, int i3)
{
    if (!beginSend("PR"))
        return -100;
    addInt(i1);
    addInt(i2);
    addInt(i3);
    return sendRpcLine(socket, pRpcLine);
}

int sendKS(int socket, int i1, int i2, int i3, int i4, int i5)
{
    if (!beginSend("KS"))
        return -100;
    addInt(i1);
    addInt(i2);
    addInt(i3);
    addInt(i4);
    addInt(i5);
    return sendRpcLine(socket, pRpcLine);
}

int sendMP(int socket, int i1, int i2)
{
    if (!beginSend("MP"))
        return -100;
    addInt(i1);
    addInt(i2);
    return sendRpcLine(socket, pRpcLine);
}

int sendGFL(int socket, int i1)
{
    if (!beginSend("GFL"))
        return -100;
    addInt(i1);
    return sendRpcLine(socket, pRpcLine);
}

int sendGPD(int socket, int i1)
{
    if (!beginSend("GPD"))
        return -100;
    addInt(i1);
    return sendRpcLine(socket, pRpcLine);
}

int sendGFLI(int socket)
{
    if (!beginSend("GFLI"))
        return -100;
    return sendRpcLine(socket, pRpcLine);
}

int sendGPDI(int socket, int i1)
{
    if (!beginSend("GPDI"))
        return -100;
    addInt(i1);
    return sendRpcLine(socket, pRpcLine);
}

int sendIH(int socket, int i1, int i2)
{
    if (!beginSend("IH"))
        return -100;
    addInt(i1);
    addInt(i2);
    return sendRpcLine(socket, pRpcLine);
}

int sendAC(int socket, int i1, int i2, int i3)
{
    if (!beginSend("AC"))
        return -100;
    addInt(i1);
    addInt(i2);
    addInt(i3);
    return sendRpcLine(socket, pRpcLine);
}

int sendACS(int socket, int i1, int i2, int i3)
{
    if (!beginSend("ACS"))
        return -100;
    addInt(i1);
    addInt(i2);
    addInt(i3);
    return sendRpcLine(socket, pRpcLine);
}

int sendTU(int socket, int i1, int i2, int i3, const char* s1)
{
    if (!beginSend("TU"))
        return -100;
    addInt(i1);
    addInt(i2);
    addInt(i3);
    addStr(s1);
    return sendRpcLine(socket, pRpcLine);
}

int sendTRPL(int socket)
{
    if (!beginSend("TRPL"))
        return -100;
    return sendRpcLine(socket, pRpcLine);
}

int sendTRS(int socket, int i1)
{
    if (!beginSend("TRS"))
        return -100;
    addInt(i1);
    return sendRpcLine(socket, pRpcLine);
}

int sendTROP(int socket, const char* s1, const char* s2, int i1)
{
    if (!beginSend("TROP"))
        return -100;
    addStr(s1);
    addStr(s2);
    addInt(i1);
    return sendRpcLine(socket, pRpcLine);
}

int sendTRCL(int socket)
{
    if (!beginSend("TRCL"))
        return -100;
    return sendRpcLine(socket, pRpcLine);
}

int sendTROC(int socket, int i1)
{
    if (!beginSend("TROC"))
        return -100;
    addInt(i1);
    return sendRpcLine(socket, pRpcLine);
}

int sendST(int socket, int i1)
{
    if (!beginSend("ST"))
        return -100;
    addInt(i1);
    return sendRpcLine(socket, pRpcLine);
}

int sendDT(int socket, int i1)
{
    if (!beginSend("DT"))
        return -100;
    addInt(i1);
    return sendRpcLine(socket, pRpcLine);
}

int sendFT(int socket, const char* s1)
{
    if (!beginSend("FT"))
        return -100;
    addStr(s1);
    return sendRpcLine(socket, pRpcLine);
}

int sendLVUP(int socket, int i1)
{
    if (!beginSend("LVUP"))
        return -100;
    addInt(i1);
    return sendRpcLine(socket, pRpcLine);
}

int sendPLVUP(int socket, int i1, int i2)
{
    if (!beginSend("PLVUP"))
        return -100;
    addInt(i1);
    addInt(i2);
    return sendRpcLine(socket, pRpcLine);
}

int sendSKSW(int socket, int i1, int i2)
{
    if (!beginSend("SKSW"))
        return -100;
    addInt(i1);
    addInt(i2);
    return sendRpcLine(socket, pRpcLine);
}

int sendPSSW(int socket, int i1, int i2, int i3)
{
    if (!beginSend("PSSW"))
        return -100;
    addInt(i1);
    addInt(i2);
    addInt(i3);
    return sendRpcLine(socket, pRpcLine);
}

int sendPOS(int socket)
{
    if (!beginSend("POS"))
        return -100;
    return sendRpcLine(socket, pRpcLine);
}

int sendKN(int socket, int i1, const char* s1)
{
    if (!beginSend("KN"))
        return -100;
    addInt(i1);
    addStr(s1);
    return sendRpcLine(socket, pRpcLine);
}

int sendWN(int socket, int i1, int i2, int i3, int i4, int i5, const char* s1)
{
    if (!beginSend("WN"))
        return -100;
    addInt(i1);
    addInt(i2);
    addInt(i3);
    addInt(i4);
    addInt(i5);
    addStr(s1);
    return sendRpcLine(socket, pRpcLine);
}

int sendSP(int socket, int i1, int i2, int i3)
{
    if (!beginSend("SP"))
        return -100;
    addInt(i1);
    addInt(i2);
    addInt(i3);
    return sendRpcLine(socket, pRpcLine);
}

int sendClientLogin(int socket, const char* s1, const char* s2, const char* s3, const char* s4)
{
    if (!beginSend("ClientLogin"))
        return -100;
    addStr(s1);
    addStr(s2);
    addStr(s3);
    addStr(s4);
    return sendRpcLine(socket, pRpcLine);
}

int sendCreateNewChar(int socket, int i1, const char* s1, int i2, int i3, int i4, int i5, int i6, int i7, int i8, int i9, int i10, int i11, int i12)
{
    if (!beginSend("CreateNewChar"))
        return -100;
    addInt(i1);
    addStr(s1);
    addInt(i2);
    addInt(i3);
    addInt(i4);
    addInt(i5);
    addInt(i6);
    addInt(i7);
    addInt(i8);
    addInt(i9);
    addInt(i10);
    addInt(i11);
    addInt(i12);
    return sendRpcLine(socket, pRpcLine);
}

int sendCharDelete(int socket, int i1)
{
    if (!beginSend("CharDelete"))
        return -100;
    addInt(i1);
    return sendRpcLine(socket, pRpcLine);
}

int sendCharLogin(int socket, int i1, int i2, int i3)
{
    if (!beginSend("CharLogin"))
        return -100;
    addInt(i1);
    addInt(i2);
    addInt(i3);
    return sendRpcLine(socket, pRpcLine);
}

int sendCharList(int socket)
{
    if (!beginSend("CharList"))
        return -100;
    return sendRpcLine(socket, pRpcLine);
}

int sendCharLogout(int socket)
{
    if (!beginSend("CharLogout"))
        return -100;
    return sendRpcLine(socket, pRpcLine);
}

int sendCharLoginGate(int socket)
{
    if (!beginSend("CharLoginGate"))
        return -100;
    return sendRpcLine(socket, pRpcLine);
}

int sendEcho(int socket, const char* s1)
{
    if (!beginSend("Echo"))
        return -100;
    addStr(s1);
    return sendRpcLine(socket, pRpcLine);
}

int sendFC(int socket)
{
    if (!beginSend("FC"))
        return -100;
    return sendRpcLine(socket, pRpcLine);
}

int sendCH(int socket, int i1)
{
    if (!beginSend("CH"))
        return -100;
    addInt(i1);
    return sendRpcLine(socket, pRpcLine);
}
