-- SPDX-FileCopyrightText: 2026 The Marvolan developers
-- SPDX-License-Identifier: MIT
-- Classes, the games their students posted, and each game's turns. Written in
-- the SQL that SQLite and PostgreSQL share; keys are the server's own texts.
CREATE TABLE classes (
    code TEXT PRIMARY KEY,
    secret TEXT NOT NULL UNIQUE,
    title TEXT NOT NULL,
    pack TEXT NOT NULL,
    created BIGINT NOT NULL
);

CREATE TABLE games (
    class_code TEXT NOT NULL REFERENCES classes (code),
    digest TEXT NOT NULL,
    student TEXT NOT NULL,
    score INTEGER NOT NULL,
    initials TEXT NOT NULL,
    turns INTEGER NOT NULL,
    posted BIGINT NOT NULL,
    recording TEXT NOT NULL,
    PRIMARY KEY (class_code, digest)
);

CREATE INDEX games_by_student ON games (class_code, student);

CREATE TABLE turns (
    class_code TEXT NOT NULL,
    digest TEXT NOT NULL,
    n INTEGER NOT NULL,
    stage INTEGER NOT NULL,
    question INTEGER NOT NULL,
    chosen INTEGER NOT NULL,
    result INTEGER NOT NULL,
    hundredths INTEGER NOT NULL,
    PRIMARY KEY (class_code, digest, n),
    FOREIGN KEY (class_code, digest) REFERENCES games (class_code, digest)
);
