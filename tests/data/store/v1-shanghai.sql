-- A store file as the version-1 build wrote it on a machine set to Asia/Shanghai:
-- moments were INTEGER microseconds of the instant the machine's zone gave the entered
-- wall-clock time (1988-06-01 10:00 fell in summer time, UTC+9; 1900 in Shanghai's local
-- mean time, UTC+8:05:43). Rebuild the .vesk with: sqlite3 v1-shanghai.vesk < v1-shanghai.sql
PRAGMA journal_mode = PERSIST;
BEGIN;
CREATE TABLE Bazi(
    id INTEGER PRIMARY KEY, name TEXT, gender INTEGER, date INTEGER, isLunar INTEGER,
    isSolar INTEGER, region TEXT, longitude REAL, summary TEXT, tags TEXT, createdAt INTEGER,
    siZhu TEXT, objectId TEXT, updatedAt INTEGER);
CREATE INDEX Bazi_name ON Bazi(name);
CREATE INDEX Bazi_date ON Bazi(date);
CREATE INDEX Bazi_tags ON Bazi(tags);
-- Ordered by createdAt, and covering the sort and search fields of the list, so the
-- list's filter, sort and search read this index alone.
CREATE INDEX Bazi_createdAt ON Bazi(createdAt, date, siZhu, name, tags);
CREATE INDEX Bazi_siZhu ON Bazi(siZhu);
CREATE INDEX Bazi_objectId ON Bazi(objectId);

CREATE TABLE Liuyao(
    id INTEGER PRIMARY KEY, date INTEGER, ganZhiDate TEXT, question TEXT, zhuaGua TEXT,
    bianGua TEXT, summary TEXT, yaoList TEXT, tags TEXT, createdAt INTEGER, objectId TEXT,
    updatedAt INTEGER);
CREATE INDEX Liuyao_date ON Liuyao(date);
CREATE INDEX Liuyao_question ON Liuyao(question);
CREATE INDEX Liuyao_zhuaGua ON Liuyao(zhuaGua);
CREATE INDEX Liuyao_bianGua ON Liuyao(bianGua);
CREATE INDEX Liuyao_tags ON Liuyao(tags);
CREATE INDEX Liuyao_createdAt ON Liuyao(createdAt, date, zhuaGua, bianGua, question, tags);
CREATE INDEX Liuyao_objectId ON Liuyao(objectId);

CREATE TABLE Qimen(
    id INTEGER PRIMARY KEY, date INTEGER, randomDate INTEGER, question TEXT, summary TEXT,
    tags TEXT, createdAt INTEGER, objectId TEXT, updatedAt INTEGER);
CREATE INDEX Qimen_date ON Qimen(date);
CREATE INDEX Qimen_createdAt ON Qimen(createdAt, date, question, tags);
CREATE INDEX Qimen_question ON Qimen(question);
CREATE INDEX Qimen_tags ON Qimen(tags);
CREATE INDEX Qimen_objectId ON Qimen(objectId);

CREATE TABLE Setting(
    id INTEGER PRIMARY KEY, key TEXT NOT NULL, stringValue TEXT, intValue INTEGER, boolValue INTEGER);
CREATE UNIQUE INDEX Setting_key ON Setting(key);
INSERT INTO Bazi(id,name,gender,date,isLunar,isSolar,region,longitude,summary,tags,createdAt,siZhu,objectId,updatedAt) VALUES (1,'夏令时',1,581130000000000,0,0,NULL,NULL,NULL,'["甲"]',1735693200000000,'戊辰 丁巳 癸卯 丁巳',NULL,NULL);
INSERT INTO Bazi(id,name,gender,date,isLunar,isSolar,region,longitude,summary,tags,createdAt,siZhu,objectId,updatedAt) VALUES (2,'冬日',0,1705370400000000,1,1,'北京市 北京市 东城区',116.41,'备注',NULL,1735779600000000,'癸卯 乙丑 己卯 己巳','pb123',1735866000000000);
INSERT INTO Bazi(id,name,gender,date,createdAt,siZhu) VALUES (3,'无日期',1,NULL,1735952400000000,'');
INSERT INTO Bazi(id,name,gender,date,createdAt) VALUES (4,'清末',1,-2195928343000000,1736038800000000);
INSERT INTO Liuyao(id,date,ganZhiDate,question,zhuaGua,bianGua,summary,yaoList,tags,createdAt,objectId,updatedAt) VALUES (1,1709438400000000,NULL,'问事','乾为天',NULL,NULL,'["shaoyang","laoyang","shaoyin","laoyin","shaoyang","shaoyin"]',NULL,1709438400000000,NULL,1709438400000000);
INSERT INTO Liuyao(id,date,ganZhiDate,question,zhuaGua,yaoList,createdAt) VALUES (2,NULL,'丙寅-甲子','只有干支','坤为地','[]',1709524800000000);
INSERT INTO Qimen(id,date,randomDate,question,createdAt) VALUES (1,1714537800000000,678322800000000,'奇门',1714537800000000);
INSERT INTO Setting(id,key,intValue) VALUES (1,'theme',2);
PRAGMA application_id = 1414746713;
PRAGMA user_version = 1;
COMMIT;
