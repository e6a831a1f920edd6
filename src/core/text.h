// Fixed texts of the program, in the code page they are shown in.
#pragma once

// Captions (GBK)
#define TXT_CAPTION_NOTICE "\xcc\xe1\xca\xbe"   // 提示
#define TXT_CAPTION_ERROR "\xb4\xed\xce\xf3"    // 错误
