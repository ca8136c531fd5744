// The files the programs read and write: what a system error means, in Russian.
#include "robot_taskfile.h"

#include <cerrno>

namespace robot {

std::string SystemErrorText(int Errno) {
    switch (Errno) {
    case ENOENT:
        return "нет такого файла или папки";
    case EACCES:
    case EPERM:
        return "нет прав доступа";
    case EISDIR:
        return "это папка";
    case ENOTDIR:
        return "часть пути — не папка";
    case ENOSPC:
        return "на диске нет места";
#ifdef EDQUOT
    case EDQUOT:
        return "исчерпана дисковая квота";
#endif
    case EROFS:
        return "файловая система только для чтения";
    case EFBIG:
        return "файл слишком велик";
#ifdef ELOOP
    case ELOOP:
        return "слишком много символических ссылок";
#endif
    case ENAMETOOLONG:
        return "слишком длинное имя";
    case EEXIST:
        return "файл уже существует";
    case EBUSY:
        return "файл занят";
    case EIO:
        return "ошибка ввода-вывода";
    case EMFILE:
    case ENFILE:
        return "открыто слишком много файлов";
    case ENOMEM:
        return "не хватает памяти";
    case EINVAL:
        return "недопустимое имя или операция";
#ifdef ETXTBSY
    case ETXTBSY:
        return "файл занят";
#endif
    default:
        return "системная ошибка " + std::to_string(Errno);
    }
}

} // namespace robot
